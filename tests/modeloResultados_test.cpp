// The result list's row store: rows and paths across the edges of their
// chunks and blocks, and the texts made from the numbers the rows keep.
#include "filasEnTrozos.h"
#include "modeloResultados.h"
#include "regionales.h"
#include "textoFecha.h"
#include "textosEnBloques.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(FilasEnTrozos, AgregarYQuitarAtraviesanLosTrozos)
{
    constexpr std::size_t trozo = FilasEnTrozos<int>::filasPorTrozo;
    FilasEnTrozos<int> filas;
    std::vector<int> esperadas(3 * trozo + 5);
    std::iota(esperadas.begin(), esperadas.end(), 0);
    for (const int fila : esperadas)
        filas.agregar(fila);
    const auto iguales = [&] {
        ASSERT_EQ(filas.size(), esperadas.size());
        for (std::size_t i = 0; i < esperadas.size(); ++i)
            ASSERT_EQ(filas[i], esperadas[i]) << i;
    };
    iguales();
    // A range that starts in one chunk and ends in the next, then one that
    // runs to the end, taking the last chunk's rows.
    const std::pair<std::size_t, std::size_t> quitas[] = {{trozo - 3, trozo + 7}, {2 * trozo - 10, 3 * trozo - 5}};
    for (const auto& [desde, hasta] : quitas) {
        filas.quitar(desde, hasta);
        esperadas.erase(esperadas.begin() + static_cast<std::ptrdiff_t>(desde),
                        esperadas.begin() + static_cast<std::ptrdiff_t>(hasta));
        iguales();
    }
    filas.recortar(trozo);
    esperadas.resize(trozo);
    iguales();
    filas.agregar(-1); // the first row of a new chunk
    esperadas.push_back(-1);
    iguales();
}

TEST(TextosEnBloques, TextosQueLlenanBloquesYUnoMasLargoQueUnBloque)
{
    TextosEnBloques textos;
    std::vector<std::string> guardados;
    for (int i = 0; guardados.size() < 40000; ++i) // about 2.5 blocks
        guardados.push_back("/carpeta/" + std::string(static_cast<std::size_t>(i % 61), 'x') + std::to_string(i));
    guardados.insert(guardados.begin() + 20000, std::string(3 << 20, 'L'));
    guardados.insert(guardados.begin() + 20001, "");
    std::vector<std::uint32_t> numeros;
    for (const std::string& texto : guardados)
        numeros.push_back(textos.guardar(texto));
    for (std::size_t i = 0; i < guardados.size(); ++i)
        ASSERT_EQ(textos.texto(numeros[i], guardados[i].size()), guardados[i]) << i;
}

class ModeloTest : public testing::Test {
protected:
    std::string celda(int fila, int columna) const
    {
        return modelo.index(fila, columna).data().toString().toStdString();
    }

    ModeloResultados modelo;
};

TEST_F(ModeloTest, TamanosYFechasSeEscribenConLaConfiguracionDada)
{
    const auto sello = fechaHoraDeCampos({2026, 12, 16, 15, 4, 5});
    const auto creado = fechaHoraDeCampos({2026, 1, 2});
    modelo.agregar({"/d/a", "no se usa", "no se usa", "no se usa", "1536", sello, creado});
    modelo.agregar({"/d/b", "", "", "", "", std::nullopt, std::nullopt});
    modelo.publicar();
    const struct {
        ConfiguracionRegional regional;
        const char *tamano, *modificado, *creado;
    } casos[] = {
        {regionalEspanolArgentina(), "1,5 KB", "16/12/26 15:04:05", "2/1/26"},
        {regionalInglesEstadosUnidos(), "1.5 KB", "12/16/2026 3:04:05 PM", "1/2/2026"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tamano);
        QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
        modelo.fijarRegional(caso.regional);
        EXPECT_EQ(cambios.size(), 1); // the views show the new texts
        EXPECT_EQ(celda(0, columnaArchivo), "/d/a");
        EXPECT_EQ(celda(0, columnaTamano), caso.tamano);
        EXPECT_EQ(celda(0, columnaModificado), caso.modificado);
        EXPECT_EQ(celda(0, columnaCreado), caso.creado);
        EXPECT_EQ(modelo.texto(0, columnaBytes), "1536");
        // A row without a byte count or stamps shows nothing there.
        for (const int columna : {columnaTamano, columnaModificado, columnaCreado, columnaBytes})
            EXPECT_EQ(modelo.texto(1, columna), "") << columna;
    }
    EXPECT_EQ(modelo.bytes(0), 1536);
    EXPECT_EQ(modelo.bytes(1), std::nullopt);
}

TEST_F(ModeloTest, MuchasFilasOrdenadasYQuitadasConservanSusDatos)
{
    // More rows than one chunk holds, and paths that fill several blocks.
    constexpr int filas = 3 * static_cast<int>(FilasEnTrozos<int>::filasPorTrozo) + 11;
    const std::string relleno(50, 'r');
    for (int i = 0; i < filas; ++i)
        modelo.agregar({"/d/" + relleno + std::to_string(i), "", "", "", std::to_string(i), FechaHora{i}, FechaHora{-i}});
    modelo.publicar();
    modelo.ordenar(columnaBytes); // largest first
    std::vector<int> pares;
    for (int fila = 0; fila < filas; fila += 2)
        pares.push_back(fila);
    modelo.quitar(pares);
    ASSERT_EQ(modelo.filas(), static_cast<std::size_t>(filas / 2));
    for (std::size_t fila = 0; fila < modelo.filas(); ++fila) {
        const int numero = filas - 2 - 2 * static_cast<int>(fila);
        ASSERT_EQ(modelo.ruta(fila), "/d/" + relleno + std::to_string(numero)) << fila;
        ASSERT_EQ(modelo.bytes(fila), numero);
        ASSERT_EQ(modelo.fecha(fila, columnaModificado), FechaHora{numero});
        ASSERT_EQ(modelo.fecha(fila, columnaCreado), FechaHora{-numero});
    }
}

} // namespace
