#include "ordenResultados.h"
#include "regionales.h"
#include "resumen.h"
#include "textoFecha.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Fila = std::array<std::string, 5>;

// The rows' paths, as their byte counts what the byte-count texts read as,
// and as their time stamps what the date texts read as.
LectorDeFilas lectorDe(const std::vector<Fila>& filas)
{
    return {[&filas](std::size_t fila) { return std::string_view(filas[fila][0]); },
            [&filas](std::size_t fila) { return leerBytes(filas[fila][4]); },
            [&filas](std::size_t fila, int col) { return leerFechaHora(filas[fila][col], regionalEspanolArgentina(), 2026); }};
}

// Sorts the rows by a column and gives their names (the first text's last part).
std::vector<std::string> ordenar(const std::vector<Fila>& filas, int columna)
{
    const auto orden = ordenPorColumna(filas.size(), columna, lectorDe(filas));
    std::vector<std::string> nombres;
    for (std::uint32_t fila : orden)
        nombres.push_back(filas[fila][0].substr(filas[fila][0].rfind('/') + 1));
    return nombres;
}

const std::vector<Fila> filas = {
    {"/d/b.txt", "2 KB", "16/12/26 09:00:00", "1/1/26", "2048"},
    {"/d/a.txt", "10 KB", "15/12/26 23:59:59", "ilegible", "10240"},
    {"/d/C.txt", "2 KB", "16/12/26 18:30:00", "2/1/26", "2048"},
    {"/d/_x", " bytes", "1/12/26", "1/1/26 10:00:00", "0"},
    {"/d/ilegible", "", "texto", "", ""},
    {"/d/0.txt", "9 GB", "16/12/26", "3/1/26", "9663676416"},
};

TEST(OrdenResultados, PorArchivoSinDistinguirMayusculasAsciiYGuionBajoDetrasDeLasLetras)
{
    EXPECT_EQ(ordenar(filas, columnaArchivo),
              (std::vector<std::string>{"0.txt", "a.txt", "b.txt", "C.txt", "ilegible", "_x"}));
}

TEST(OrdenResultados, PorTamanoYBytesElMayorPrimeroIgualesEstables)
{
    const std::vector<std::string> esperado{"0.txt", "a.txt", "b.txt", "C.txt", "_x", "ilegible"};
    EXPECT_EQ(ordenar(filas, columnaTamano), esperado);
    EXPECT_EQ(ordenar(filas, columnaBytes), esperado);
}

TEST(OrdenResultados, PorFechaElDiaMasRecientePrimeroMismoDiaIgual)
{
    // b, C and 0 share the 16th and keep their order; unreadable dates go last.
    EXPECT_EQ(ordenar(filas, columnaModificado),
              (std::vector<std::string>{"b.txt", "C.txt", "0.txt", "a.txt", "_x", "ilegible"}));
    EXPECT_EQ(ordenar(filas, columnaCreado),
              (std::vector<std::string>{"0.txt", "C.txt", "b.txt", "_x", "a.txt", "ilegible"}));
}

TEST(OrdenResultados, LasFechasSeOrdenanPorElSelloNoPorElTexto)
{
    // "1/1/70" names 1970 here, though a two-digit year would read as 2070.
    const auto dia = [](int anio, int mes, int d) { return fechaHoraDeCampos({anio, mes, d}); };
    const std::vector<std::optional<FechaHora>> sellos = {dia(1970, 1, 1), dia(2026, 12, 1), dia(1975, 6, 1),
                                                          std::nullopt, dia(2070, 1, 1)};
    LectorDeFilas lector;
    lector.fecha = [&](std::size_t fila, int) { return sellos[fila]; };
    EXPECT_EQ(ordenPorColumna(sellos.size(), columnaModificado, lector), (std::vector<std::uint32_t>{4, 1, 2, 0, 3}));
}

// Where the sort by path puts a against b: negative a first, positive b
// first, zero when both keep their places in either order (equal).
int compararRutas(std::string_view a, std::string_view b)
{
    const auto primera = [](std::string_view x, std::string_view y) {
        const std::vector<std::string_view> rutas{x, y};
        LectorDeFilas lector;
        lector.ruta = [&rutas](std::size_t fila) { return rutas[fila]; };
        return ordenPorColumna(rutas.size(), columnaArchivo, lector).front();
    };
    const std::uint32_t ab = primera(a, b), ba = primera(b, a);
    if (ab == 0 && ba == 0)
        return 0;
    return ab == 0 && ba == 1 ? -1 : (ab == 1 && ba == 0 ? 1 : 99);
}

TEST(OrdenResultados, ComparacionDeRutasPorBytes)
{
    EXPECT_LT(compararRutas("C:\\ab", "C:\\a\\b"), 0);
    EXPECT_EQ(compararRutas("/D/ABC", "/d/abc"), 0);
    EXPECT_LT(compararRutas("/d/ab", "/d/abc"), 0);
    EXPECT_GT(compararRutas("/d/abc", "/d/ab"), 0);
    // Accented letters keep their code: "é" (0xC3 0xA9) sorts after "z".
    EXPECT_GT(compararRutas("/d/é", "/d/z"), 0);
    EXPECT_GT(compararRutas("/d/\xff", "/d/a"), 0);
    EXPECT_LT(compararRutas("/d/ a", "/d/.a"), 0); // a blank, a full stop and digits before the letters
    EXPECT_LT(compararRutas("/d/9", "/d/A"), 0);
    EXPECT_GT(compararRutas("/d/_", "/d/z"), 0);
}

TEST(OrdenResultados, RutasQueCompartenCasiTodoSeOrdenanPorLoQueSigue)
{
    // Past the shared start and the eight bytes the sort keys on, the text
    // decides; paths equal but for the case of a-z keep their order.
    const auto nombres = [](std::vector<std::string> rutas) {
        std::vector<Fila> filas;
        for (const std::string& ruta : rutas)
            filas.push_back({ruta, "", "", "", ""});
        return ordenar(filas, columnaArchivo);
    };
    EXPECT_EQ(nombres({"/d/ABCDEFGHIJ2", "/d/abcdefghij1", "/d/abcdefgh"}),
              (std::vector<std::string>{"abcdefgh", "abcdefghij1", "ABCDEFGHIJ2"}));
    EXPECT_EQ(nombres({"/d/abcdefghijk", "/d/ABCDEFGHIJK", "/d/abcdefghijk"}),
              (std::vector<std::string>{"abcdefghijk", "ABCDEFGHIJK", "abcdefghijk"}));
    EXPECT_EQ(nombres({"/d/x/abcdefghij_", "/d/x/ABCDEFGHIJa", "/d/x/abcdefghiJ"}),
              (std::vector<std::string>{"abcdefghiJ", "ABCDEFGHIJa", "abcdefghij_"}));
}

TEST(OrdenResultados, FilasIgualesIlegiblesConservanSuOrden)
{
    std::vector<Fila> muchas(1000, Fila{"/d/x", "1 bytes", "texto", "texto", "1"});
    const auto orden = ordenPorColumna(muchas.size(), columnaModificado, lectorDe(muchas));
    for (std::size_t i = 0; i < orden.size(); ++i)
        ASSERT_EQ(orden[i], i);
}

} // namespace
