// The result list in the window: sorting, command states, removal, opening
// and the status texts.
#include "ordenResultados.h"
#include "ventanaDePrueba.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using ListaTest = VentanaTest;

// Column 1 sorts larger files first: 4096, then the two of 2048 in insertion order (b, a), then
// 10. Each later sort starts from the order the one before left, so ties keep that order. Column 0
// puts a ahead of A because a already came first.
TEST_F(ListaTest, ClicEnEncabezadoOrdenaPorEsaColumna)
{
    crear();
    agregar("/d/b.txt", 2048, {2026, 12, 15, 9});
    agregar("/d/A.txt", 10, {2026, 12, 16, 8});
    agregar("/d/c.txt", 4096, {2026, 11, 30, 23});
    agregar("/d/a.txt", 2048, {2026, 12, 16, 23});

    QHeaderView* encabezado = ventana->ListView1->header();
    // Clicks 5 pixels inside the left edge of the column's header section, so the sort is driven
    // by a real mouse click on the header rather than by calling the handler.
    const auto clic = [&](int columna) {
        const int x = encabezado->sectionViewportPosition(columna) + 5;
        QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    clic(1);
    EXPECT_EQ(ventana->columnaOrden, 1);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/c.txt", "/d/b.txt", "/d/a.txt", "/d/A.txt"}));
    clic(0); // a and A compare equal and keep their order
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/a.txt", "/d/A.txt", "/d/b.txt", "/d/c.txt"}));
    clic(2); // later day first, the same day keeps its order
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/a.txt", "/d/A.txt", "/d/b.txt", "/d/c.txt"}));
    // Another column is sorted in between, so the second click on column 2 does not directly
    // follow the first.
    ventana->ListView1ColumnClick(3);
    clic(2); // no toggling: the same order again
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/a.txt", "/d/A.txt", "/d/b.txt", "/d/c.txt"}));
    EXPECT_EQ(ventana->columnaOrden, 2);
}

// Each row has the same year in both date columns. Sorting newest first by the stored stamp gives
// 2026, 1975, 1970, whereas comparing two-digit years as text would rank 75 and 70 above 26.
TEST_F(ListaTest, LasFechasConAnioDeDosCifrasSeOrdenanPorSuSello)
{
    crear();
    agregar("/d/1970", 1, {1970, 1, 1}, {1970, 1, 1});
    agregar("/d/2026", 1, {2026, 1, 1}, {2026, 1, 1});
    agregar("/d/1975", 1, {1975, 1, 1}, {1975, 1, 1});
    for (int columna : {columnaModificado, columnaCreado}) {
        ventana->ListView1ColumnClick(columna);
        EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/2026", "/d/1975", "/d/1970"})) << columna;
    }
}

TEST_F(ListaTest, LaSeleccionSigueASusFilasAlOrdenar)
{
    crear();
    agregar("/d/chico", 1);
    agregar("/d/grande", 100);
    agregar("/d/medio", 10);
    seleccionar({0});
    // Sorting by size puts the 1-byte file last, at row 2; the one selected row must still be that
    // file, not whatever row 0 now holds.
    ventana->ListView1ColumnClick(1);
    const QModelIndexList seleccion = ventana->ListView1->selectionModel()->selectedRows();
    ASSERT_EQ(seleccion.size(), 1);
    EXPECT_EQ(ventana->modelo->texto(static_cast<std::size_t>(seleccion[0].row()), 0), "/d/chico");
}

TEST_F(ListaTest, EstadoDeLosComandos)
{
    // Each case gives the rows added, the rows selected, whether a destination is set, and the
    // expected state of open (and open folder), remove and copy. Opening needs exactly one
    // selected row and removing at least one; copying needs rows and a destination, whatever is
    // selected.
    const struct {
        int filas;
        std::initializer_list<int> seleccion;
        bool conDestino;
        bool abrir, quitar, copiar;
    } casos[] = {
        {0, {}, false, false, false, false}, {0, {}, true, false, false, false},
        {3, {}, false, false, false, false}, {3, {}, true, false, false, true},
        {3, {1}, false, true, true, false},  {3, {1}, true, true, true, true},
        {3, {0, 2}, false, false, true, false}, {3, {0, 2}, true, false, true, true},
    };
    for (const auto& caso : casos) {
        crear();
        if (caso.conDestino)
            ventana->Edit2->fijarRuta("/destino");
        for (int i = 0; i < caso.filas; ++i)
            agregar("/d/" + std::to_string(i), i);
        seleccionar(caso.seleccion);
        // Commands are recomputed after the selection, so each case checks the state for exactly
        // its rows and destination.
        ventana->actualizarAcciones();
        SCOPED_TRACE(testing::Message() << caso.filas << " filas, " << caso.seleccion.size() << " elegidas, destino "
                                        << caso.conDestino);
        EXPECT_EQ(ventana->Abrir1->isEnabled(), caso.abrir);
        EXPECT_EQ(ventana->Abrircarpetacontenedora1->isEnabled(), caso.abrir);
        EXPECT_EQ(ventana->Quitarseleccionadosdelalista1->isEnabled(), caso.quitar);
        EXPECT_EQ(ventana->btnCopiar->isEnabled(), caso.copiar);
        EXPECT_FALSE(ventana->btnBuscar->isEnabled()); // no source folder
    }
}

TEST_F(ListaTest, LaSeleccionActualizaLosComandosSalvoDuranteUnaBusqueda)
{
    crear();
    agregar("/d/a", 1);
    agregar("/d/b", 2);
    seleccionar({0});
    EXPECT_TRUE(ventana->Abrir1->isEnabled());
    // While the progress timer runs, as during a search, a change of selection leaves the commands
    // as they were: Abrir stays on with two rows chosen. Once the timer stops, choosing two rows
    // turns it off.
    ventana->TimerProgreso->start();
    seleccionar({0, 1});
    EXPECT_TRUE(ventana->Abrir1->isEnabled());
    ventana->TimerProgreso->stop();
    seleccionar({1});
    EXPECT_TRUE(ventana->Abrir1->isEnabled());
    seleccionar({0, 1});
    EXPECT_FALSE(ventana->Abrir1->isEnabled());
}

TEST_F(ListaTest, QuitarFilasNoContiguasConservaElOrdenYLosTotales)
{
    crear();
    for (int i = 0; i < 6; ++i)
        agregar("/d/" + std::to_string(i), 1024 * (i + 1));
    // Sizes are 1 to 6 KB, 21 KB in all.
    ventana->actualizarTamanoTotal();
    EXPECT_EQ(ventana->panelEstado0->text(), "6 archivos");
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 21 KB");

    // Rows 4, 0 and 2 are given out of order and are not contiguous. Removing them leaves /d/1,
    // /d/3 and /d/5, of 2, 4 and 6 KB, 12 KB in total.
    seleccionar({4, 0, 2});
    ventana->actualizarAcciones();
    ventana->Quitarseleccionadosdelalista1->trigger();
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/1", "/d/3", "/d/5"}));
    EXPECT_EQ(ventana->panelEstado0->text(), "3 archivos");
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 12 KB");
    // The row now where the first removed one was is current and selected.
    EXPECT_EQ(ventana->ListView1->currentIndex().row(), 0);
    EXPECT_EQ(ventana->ListView1->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(ventana->ListView1->selectionModel()->isRowSelected(0, {}));
    EXPECT_TRUE(ventana->Quitarseleccionadosdelalista1->isEnabled());

    seleccionar({0, 1, 2});
    ventana->Quitarseleccionadosdelalista1->trigger();
    // Removing every row leaves both status panels empty rather than showing a count of zero.
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->panelEstado0->text().isEmpty());
    EXPECT_TRUE(ventana->panelEstado1->text().isEmpty());
}

TEST_F(ListaTest, QuitarMuchosBloquesDeUnaVez)
{
    crear();
    // With 300 rows and every even one selected there are 150 separate selection blocks;
    // afterwards row n holds the path of the former odd row 2n+1.
    for (int i = 0; i < 300; ++i)
        agregar("/d/" + std::to_string(i), 1);
    std::vector<int> pares;
    ventana->ListView1->clearSelection();
    for (int i = 0; i < 300; i += 2)
        ventana->ListView1->selectionModel()->select(ventana->modelo->index(i, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ventana->Quitarseleccionadosdelalista1Click();
    ASSERT_EQ(ventana->modelo->filas(), 150u);
    for (std::size_t fila = 0; fila < 150; ++fila)
        ASSERT_EQ(ventana->modelo->texto(fila, 0), "/d/" + std::to_string(2 * fila + 1));
    EXPECT_EQ(ventana->panelEstado0->text(), "150 archivos");
}

TEST_F(ListaTest, UnaFilaYUnaVacia)
{
    crear();
    agregar("/d/a", 1536);
    ventana->actualizarTamanoTotal();
    EXPECT_EQ(ventana->panelEstado0->text(), "1 archivos");
    // 1536 bytes show as 1,5 KB, with a decimal comma. An empty file adds to the count but not to
    // the total, and the count text has no singular form.
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 1,5 KB");
    agregar("/d/vacio", 0);
    ventana->actualizarTamanoTotal();
    EXPECT_EQ(ventana->panelEstado0->text(), "2 archivos");
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 1,5 KB");
}

TEST_F(ListaTest, TeclaSuprimirQuitaLaSeleccion)
{
    crear();
    agregar("/d/a", 1);
    agregar("/d/b", 1);
    agregar("/d/c", 1);
    ventana->ListView1->setFocus();
    seleccionar({1});
    // Shift+Delete removes the selection just as Delete does.
    QTest::keyClick(ventana->ListView1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/a", "/d/c"}));
    // The next row is current and selected: Delete again removes it, then
    // the last one left moves up into the place.
    QTest::keyClick(ventana->ListView1, Qt::Key_Delete);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/a"}));
    EXPECT_EQ(ventana->ListView1->currentIndex().row(), 0);
    EXPECT_TRUE(ventana->ListView1->selectionModel()->isRowSelected(0, {}));
    ventana->ListView1->clearSelection();
    // With nothing selected, Delete removes nothing.
    QTest::keyClick(ventana->ListView1, Qt::Key_Delete);
    EXPECT_EQ(ventana->modelo->filas(), 1u);
}

TEST_F(ListaTest, DobleClicAbreElArchivoDeEsaFila)
{
    crear();
    agregar("/d/uno.txt", 1);
    agregar("/d/con espacio y ñ.txt", 1);
    seleccionar({0, 1});
    QTreeView* lista = ventana->ListView1;
    const QPoint segunda = lista->visualRect(ventana->modelo->index(1, 0)).center();
    // Though two rows were selected, the double click opens only the file under the pointer. The
    // space and the ñ are percent-encoded, the ñ as its UTF-8 bytes C3 B1.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, segunda);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, segunda);
    ASSERT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_EQ(plataforma.abiertos[0].toEncoded(), "file:///d/con%20espacio%20y%20%C3%B1.txt");

    // A double click on empty space clears the selection and opens nothing.
    const QPoint vacio(10, lista->viewport()->height() - 5);
    // The point lies near the bottom of the viewport, away from both rows.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, vacio);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, vacio);
    EXPECT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_FALSE(ventana->Abrir1->isEnabled());
}

TEST_F(ListaTest, SinProgramaParaAbrirLoDice)
{
    crear();
    agregar("/d/sub/uno.txt", 1);
    seleccionar({0});
    // With the platform refusing to open, each way of opening shows exactly one warning naming
    // what failed; the containing folder is named with its trailing slash.
    plataforma.sePuedeAbrir = false;
    struct Caso {
        const char* nombre;
        std::function<void()> abrir;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"Abrir", [&] { ventana->Abrir1->trigger(); }, "No se pudo abrir \"/d/sub/uno.txt\"."},
        {"doble clic", [&] { ventana->ListView1DblClick(); }, "No se pudo abrir \"/d/sub/uno.txt\"."},
        {"carpeta contenedora", [&] { ventana->Abrircarpetacontenedora1->trigger(); }, "No se pudo abrir \"/d/sub/\"."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        plataforma.mensajes.clear();
        caso.abrir();
        ASSERT_EQ(plataforma.mensajes.size(), 1u);
        EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::advertencia);
        EXPECT_EQ(plataforma.mensajes[0].texto, QString::fromUtf8(caso.mensaje));
    }
    // Once opening works again, Abrir shows no message.
    plataforma.sePuedeAbrir = true;
    plataforma.mensajes.clear();
    ventana->Abrir1->trigger();
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ListaTest, AbrirYCarpetaContenedoraConBytesExactos)
{
    crear();
    // Byte 0xFF is not valid UTF-8. The URL keeps it as %FF and rutaDeUrl gives back the exact
    // bytes, so the file opened is the one listed.
    agregar("/d/sub/dato\xff.bin", 1);
    seleccionar({0});
    ventana->Abrir1->trigger();
    ventana->Abrircarpetacontenedora1->trigger();
    ASSERT_EQ(plataforma.abiertos.size(), 2u);
    EXPECT_EQ(plataforma.abiertos[0].toEncoded(), "file:///d/sub/dato%FF.bin");
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos[0]), "/d/sub/dato\xff.bin");
    EXPECT_EQ(plataforma.abiertos[1].toEncoded(), "file:///d/sub/");

    // With no row selected, calling the handler directly opens nothing.
    seleccionar({});
    ventana->Abrir1Click();
    EXPECT_EQ(plataforma.abiertos.size(), 2u);
}

TEST_F(ListaTest, ClicDerechoEligeLaFilaYAbreElMenu)
{
    crear();
    agregar("/d/a", 1);
    agregar("/d/b", 1);
    agregar("/d/c", 1);
    seleccionar({0, 1});
    QTreeView* lista = ventana->ListView1;
    const auto clicDerecho = [&](int fila) {
        const QPoint punto = lista->visualRect(ventana->modelo->index(fila, 0)).center();
        // The context-menu signal is emitted at the row's centre instead of sending a mouse event;
        // the helper checks that the menu appeared, then hides it.
        emit lista->customContextMenuRequested(punto);
        EXPECT_TRUE(ventana->PopupMenu1->isVisible());
        ventana->PopupMenu1->hide();
    };
    clicDerecho(1); // inside the selection: it stays
    EXPECT_EQ(lista->selectionModel()->selectedRows().size(), 2);
    // A right click outside the selection replaces it with just that row, which enables Abrir.
    clicDerecho(2);
    const QModelIndexList seleccion = lista->selectionModel()->selectedRows();
    ASSERT_EQ(seleccion.size(), 1);
    EXPECT_EQ(seleccion[0].row(), 2);
    EXPECT_TRUE(ventana->Abrir1->isEnabled());
}

} // namespace
