#include "ordenResultados.h"

#include <gtest/gtest.h>

namespace {

struct Fila {
    std::string ruta;
    std::int64_t bytes = 0;
    CamposFecha modificado, creado;
};

LectorDeFilas lectorDe(const std::vector<Fila>& filas)
{
    return {[&filas](std::size_t fila) { return std::string_view(filas[fila].ruta); },
            [&filas](std::size_t fila) { return filas[fila].bytes; },
            [&filas](std::size_t fila, int columna) {
                return *fechaHoraDeCampos(columna == columnaCreado ? filas[fila].creado : filas[fila].modificado);
            }};
}

// Sorts the rows by a column and gives their names (the path's last part).
std::vector<std::string> ordenar(const std::vector<Fila>& filas, int columna)
{
    const auto orden = ordenPorColumna(filas.size(), columna, lectorDe(filas));
    std::vector<std::string> nombres;
    for (std::uint32_t fila : orden)
        nombres.push_back(filas[fila].ruta.substr(filas[fila].ruta.rfind('/') + 1));
    return nombres;
}

const std::vector<Fila> filas = {
    {"/d/b.txt", 2048, {2026, 12, 16, 9}, {2026, 1, 1}},
    {"/d/a.txt", 10240, {2026, 12, 15, 23, 59, 59}, {2025, 12, 31}},
    {"/d/C.txt", 2048, {2026, 12, 16, 18, 30}, {2026, 1, 2}},
    {"/d/_x", 0, {2026, 12, 1}, {2026, 1, 1, 10}},
    {"/d/viejo", 1, {2025, 6, 1}, {2025, 6, 1}},
    {"/d/0.txt", 9663676416, {2026, 12, 16}, {2026, 1, 3}},
};

TEST(OrdenResultados, PorArchivoSinDistinguirMayusculasAsciiYGuionBajoDetrasDeLasLetras)
{
    EXPECT_EQ(ordenar(filas, columnaArchivo),
              (std::vector<std::string>{"0.txt", "a.txt", "b.txt", "C.txt", "viejo", "_x"}));
}

TEST(OrdenResultados, PorTamanoYBytesElMayorPrimeroIgualesEstables)
{
    const std::vector<std::string> esperado{"0.txt", "a.txt", "b.txt", "C.txt", "viejo", "_x"};
    EXPECT_EQ(ordenar(filas, columnaTamano), esperado);
    EXPECT_EQ(ordenar(filas, columnaBytes), esperado);
}

TEST(OrdenResultados, PorFechaElDiaMasRecientePrimeroMismoDiaIgual)
{
    // b, C and 0 share the 16th and keep their order, as b and _x share
    // the first of January.
    EXPECT_EQ(ordenar(filas, columnaModificado),
              (std::vector<std::string>{"b.txt", "C.txt", "0.txt", "a.txt", "_x", "viejo"}));
    EXPECT_EQ(ordenar(filas, columnaCreado),
              (std::vector<std::string>{"0.txt", "C.txt", "b.txt", "_x", "a.txt", "viejo"}));
}

TEST(OrdenResultados, LasFechasSeOrdenanPorElSelloAunDeSiglosDistintos)
{
    // Years a two-digit text cannot tell apart (1970 and 2070), and days
    // before 1899-12-30 (negative date-time values).
    std::vector<Fila> sellos;
    for (const int anio : {1970, 2026, 1975, 1850, 2070})
        sellos.push_back({"/d/" + std::to_string(anio), 1, {anio, 1, 1}, {anio, 1, 1}});
    EXPECT_EQ(ordenar(sellos, columnaModificado), (std::vector<std::string>{"2070", "2026", "1975", "1970", "1850"}));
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
            filas.push_back({ruta, 0, {2026, 1, 1}, {2026, 1, 1}});
        return ordenar(filas, columnaArchivo);
    };
    EXPECT_EQ(nombres({"/d/ABCDEFGHIJ2", "/d/abcdefghij1", "/d/abcdefgh"}),
              (std::vector<std::string>{"abcdefgh", "abcdefghij1", "ABCDEFGHIJ2"}));
    EXPECT_EQ(nombres({"/d/abcdefghijk", "/d/ABCDEFGHIJK", "/d/abcdefghijk"}),
              (std::vector<std::string>{"abcdefghijk", "ABCDEFGHIJK", "abcdefghijk"}));
    EXPECT_EQ(nombres({"/d/x/abcdefghij_", "/d/x/ABCDEFGHIJa", "/d/x/abcdefghiJ"}),
              (std::vector<std::string>{"abcdefghiJ", "ABCDEFGHIJa", "abcdefghij_"}));
}

TEST(OrdenResultados, FilasIgualesConservanSuOrden)
{
    std::vector<Fila> muchas(1000, Fila{"/d/x", 1, {2026, 1, 1}, {2026, 1, 1}});
    const auto orden = ordenPorColumna(muchas.size(), columnaModificado, lectorDe(muchas));
    for (std::size_t i = 0; i < orden.size(); ++i)
        ASSERT_EQ(orden[i], i);
}

} // namespace
