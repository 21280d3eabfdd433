#include "ordenResultados.h"
#include "regionales.h"
#include "textoFecha.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Fila = std::array<std::string, 5>;

// The rows' texts, and as their time stamps what the date texts read as.
LectorDeFilas lectorDe(const std::vector<Fila>& filas)
{
    return {[&filas](std::size_t fila, int col) { return std::string_view(filas[fila][col]); },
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
    const LectorDeFilas lector{[](std::size_t, int) { return std::string_view("1/1/70"); },
                               [&](std::size_t fila, int) { return sellos[fila]; }};
    EXPECT_EQ(ordenPorColumna(sellos.size(), columnaModificado, lector), (std::vector<std::uint32_t>{4, 1, 2, 0, 3}));
}

TEST(OrdenResultados, ComparacionDeRutasPorBytes)
{
    const auto clave = [](const char* texto) { return claveDe(columnaArchivo, texto); };
    // The same with most of the path shared: the text decides past the key.
    const auto claveDesde = [](const char* texto) { return claveDe(columnaArchivo, texto, 3); };
    EXPECT_LT(compararFilas(columnaArchivo, claveDesde("/d/abcdefghij1"), claveDesde("/d/ABCDEFGHIJ2")), 0);
    EXPECT_EQ(compararFilas(columnaArchivo, claveDesde("/d/abcdefghijk"), claveDesde("/d/ABCDEFGHIJK")), 0);
    EXPECT_LT(compararFilas(columnaArchivo, clave("C:\\ab"), clave("C:\\a\\b")), 0);
    EXPECT_EQ(compararFilas(columnaArchivo, clave("/D/ABC"), clave("/d/abc")), 0);
    EXPECT_LT(compararFilas(columnaArchivo, clave("/d/ab"), clave("/d/abc")), 0);
    // Accented letters keep their code: "é" (0xC3 0xA9) sorts after "z".
    EXPECT_GT(compararFilas(columnaArchivo, clave("/d/é"), clave("/d/z")), 0);
    EXPECT_GT(compararFilas(columnaArchivo, clave("/d/\xff"), clave("/d/a")), 0);
}

TEST(OrdenResultados, FilasIgualesIlegiblesConservanSuOrden)
{
    std::vector<Fila> muchas(1000, Fila{"/d/x", "1 bytes", "texto", "texto", "1"});
    const auto orden = ordenPorColumna(muchas.size(), columnaModificado, lectorDe(muchas));
    for (std::size_t i = 0; i < orden.size(); ++i)
        ASSERT_EQ(orden[i], i);
}

} // namespace
