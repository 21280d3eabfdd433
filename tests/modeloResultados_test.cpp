// The result list's row store: paths across the edges of their blocks, and
// the texts made from the numbers the rows keep.
#include "modeloResultados.h"
#include "regionales.h"
#include "textoFecha.h"
#include "textosEnBloques.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextosEnBloques, TextosQueLlenanBloquesYUnoMasLargoQueUnBloque)
{
    TextosEnBloques textos;
    std::vector<std::string> guardados;
    // Path-like texts whose lengths run from 0 to 60 extra bytes, so each one starts at a
    // different offset and some of them cross a block edge.
    for (int i = 0; guardados.size() < 80000; ++i) // about 2.5 blocks
        guardados.push_back("/carpeta/" + std::string(static_cast<std::size_t>(i % 61), 'x') + std::to_string(i));
    // A text of 5 MiB (5 << 20 bytes) in the middle, followed by an empty text right after it.
    guardados.insert(guardados.begin() + 40000, std::string(5 << 20, 'L'));
    guardados.insert(guardados.begin() + 40001, "");
    std::vector<std::uint32_t> numeros;
    for (const std::string& texto : guardados)
        numeros.push_back(textos.guardar(texto));
    // Each text is read back from its number and its length, because the call takes both.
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
    modelo.agregar({"/d/a", 1536, *fechaHoraDeCampos({2026, 12, 16, 15, 4, 5}), *fechaHoraDeCampos({2026, 1, 2})});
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
        // A new spy for each case, attached before the change, so that only that case's single
        // dataChanged is counted.
        QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
        modelo.fijarRegional(caso.regional);
        EXPECT_EQ(cambios.size(), 1); // the views show the new texts
        EXPECT_EQ(celda(0, columnaArchivo), "/d/a");
        EXPECT_EQ(celda(0, columnaTamano), caso.tamano);
        EXPECT_EQ(celda(0, columnaModificado), caso.modificado);
        EXPECT_EQ(celda(0, columnaCreado), caso.creado);
        // The bytes column keeps its plain digits whatever the regional settings are; 1536 bytes
        // is 1.5 × 1024, shown as "1,5 KB" or "1.5 KB".
        EXPECT_EQ(modelo.texto(0, columnaBytes), "1536");
    }
    EXPECT_EQ(modelo.bytes(0), 1536);
}

TEST_F(ModeloTest, MuchasFilasOrdenadasYQuitadasConservanSusDatos)
{
    // Paths that fill several blocks.
    constexpr int filas = 50011;
    const std::string relleno(50, 'r');
    for (int i = 0; i < filas; ++i)
        modelo.agregar({"/d/" + relleno + std::to_string(i), i, FechaHora{i}, FechaHora{-i}});
    modelo.publicar();
    modelo.ordenar(columnaBytes); // largest first
    std::vector<int> pares;
    for (int fila = 0; fila < filas; fila += 2)
        pares.push_back(fila);
    modelo.quitar(pares);
    ASSERT_EQ(modelo.filas(), static_cast<std::size_t>(filas / 2));
    for (std::size_t fila = 0; fila < modelo.filas(); ++fila) {
        // After sorting, row k holds number 50010 - k; dropping the even rows leaves row j = old
        // row 2j + 1. Its number is 50009 - 2j: for j = 0 that is 50009, and 25005 rows are left.
        const int numero = filas - 2 - 2 * static_cast<int>(fila);
        ASSERT_EQ(modelo.ruta(fila), "/d/" + relleno + std::to_string(numero)) << fila;
        ASSERT_EQ(modelo.bytes(fila), numero);
        ASSERT_EQ(modelo.fecha(fila, columnaModificado), FechaHora{numero});
        ASSERT_EQ(modelo.fecha(fila, columnaCreado), FechaHora{-numero});
    }
}

} // namespace
