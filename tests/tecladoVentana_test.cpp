// The main window from the keyboard: Enter runs the search, which leaves the
// focus on the list; the date picker is one Tab stop and shows whole years.
#include "carpetaTemporal.h"
#include "selectorFecha.h"
#include "ventanaDePrueba.h"

#include <QApplication>
#include <QAction>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

class TecladoTest : public VentanaTest {
protected:
    void SetUp() override
    {
        VentanaTest::SetUp();
        const std::int64_t ahora = instanteActual().segundos;
        // Both files are one hour old and take one byte each.
        for (const char* nombre : {"origen/a.txt", "origen/b.txt"})
            fijarModificado(tmp.escribir(nombre, "x"), {ahora - 3600, 0});
    }

    QWidget* enfocado() const { return ventana->focusWidget(); }

    CarpetaTemporal tmp;
};

TEST_F(TecladoTest, EnterEnElOrigenOEnLosDiasBuscaYEnfocaLaPrimeraFila)
{
    struct Caso {
        const char* nombre;
        std::function<QWidget*(TForm1&)> campo;
    };
    const Caso casos[] = {
        {"origen", [](TForm1& v) -> QWidget* { return v.Edit1; }},
        {"días", [](TForm1& v) -> QWidget* { return v.SpinEdit1; }},
        {"botón Buscar", [](TForm1& v) -> QWidget* { return v.btnBuscar; }},
    };
    // crear runs again for each case, so each starts with its own window.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(tmp / "origen");
        QWidget* campo = caso.campo(*ventana);
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        ASSERT_EQ(ventana->modelo->filas(), 2u);
        // Enter moves the focus to the list and selects the first row, which enables Abrir1.
        EXPECT_EQ(enfocado(), ventana->ListView1);
        EXPECT_EQ(ventana->ListView1->currentIndex().row(), 0);
        EXPECT_TRUE(ventana->ListView1->selectionModel()->isRowSelected(0, {}));
        EXPECT_TRUE(ventana->Abrir1->isEnabled());
    }
}

TEST_F(TecladoTest, UnClicEnBuscarNoMueveElFoco)
{
    crear(tmp / "origen");
    ventana->btnBuscar->click();
    ASSERT_EQ(ventana->modelo->filas(), 2u);
    // A mouse click runs the same search but selects no row.
    EXPECT_TRUE(ventana->ListView1->selectionModel()->selectedRows().isEmpty());
}

TEST_F(TecladoTest, LaFechaEsUnaSolaParadaDeTabulacion)
{
    crear();
    ventana->DateTimePicker1->setFocus();
    QTest::keyClick(ventana->DateTimePicker1, Qt::Key_Tab);
    // Tab leaves the date picker in one step, so its date sections are not separate stops, and
    // Backtab goes back to the days field.
    EXPECT_EQ(enfocado(), ventana->btnBuscar);
    ventana->DateTimePicker1->setFocus();
    QTest::keyClick(ventana->DateTimePicker1, Qt::Key_Backtab);
    EXPECT_EQ(enfocado(), ventana->SpinEdit1);
}

TEST_F(TecladoTest, EscConUnaVentanaEmergenteAbiertaSoloLaCierra)
{
    // During a search: with the drop-down, a menu or the calendar open, Esc
    // closes it and the search goes on; the next Esc stops the search.
    struct Caso {
        const char* nombre;
        std::function<void(TForm1&)> abrir;
    };
    const Caso casos[] = {
        {"desplegable", [](TForm1& v) { v.ComboFecha->showPopup(); }},
        {"menú", [](TForm1& v) { v.Archivo1->popup(v.mapToGlobal(QPoint(10, 10))); }},
        {"calendario", [](TForm1& v) { v.DateTimePicker1->calendarWidget()->window()->show(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(tmp / "origen");
        // The yield interval is set to its empty value, so alCeder is called during the search.
        ventana->intervaloCeder = {};
        QApplication::setActiveWindow(ventana.get());
        int paso = 0;
        bool cerrada = false;
        // The first yield opens the pop-up and presses Esc on it. The second presses Esc on the
        // window itself.
        plataforma.alCeder = [&] {
            ++paso;
            if (paso == 1) {
                caso.abrir(*ventana);
                QWidget* emergente = QApplication::activePopupWidget();
                ASSERT_NE(emergente, nullptr);
                QTest::keyClick(emergente, Qt::Key_Escape);
                cerrada = QApplication::activePopupWidget() == nullptr;
            } else if (paso == 2) {
                QTest::keyClick(ventana.get(), Qt::Key_Escape);
            }
        };
        // The search runs inside this call, and the callbacks above run within it.
        ventana->btnBuscarClick();
        EXPECT_TRUE(cerrada);
        EXPECT_GE(paso, 2);
        EXPECT_EQ(ventana->panelEstado0->text(), "Búsqueda detenida");
        // Stopped by the second Esc, not the first: one file, the one before
        // the first yield.
        EXPECT_EQ(ventana->modelo->filas(), 1u);
    }
}

TEST_F(TecladoTest, EnterAbreLaFilaYElMenuSeAbreDesdeElTeclado)
{
    crear(tmp / "origen");
    ventana->Edit1->setFocus();
    QTest::keyClick(ventana->Edit1, Qt::Key_Return);
    ASSERT_EQ(enfocado(), ventana->ListView1);
    QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    // Enter on a row asks the platform to open that row's file, once.
    ASSERT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos[0]), ventana->modelo->ruta(0));
    // Shift+F10 and the Menu key (as a key and as its context-menu event)
    // open the row menu; the row stays the one selected.
    const std::function<void()> teclas[] = {
        [&] { QTest::keyClick(ventana->ListView1, Qt::Key_F10, Qt::ShiftModifier); },
        [&] { QTest::keyClick(ventana->ListView1, Qt::Key_Menu); },
        [&] {
            QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                     ventana->ListView1->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(ventana->ListView1, &evento);
        },
    };
    for (const auto& tecla : teclas) {
        tecla();
        EXPECT_TRUE(ventana->PopupMenu1->isVisible());
        ventana->PopupMenu1->close();
        // After the menu closes, the one selected row is still selected.
        EXPECT_EQ(ventana->ListView1->selectionModel()->selectedRows().size(), 1);
    }
}

TEST_F(TecladoTest, OrdenarPorCadaColumnaDesdeElMenuYSeAnuncia)
{
    // 5000 bytes against the one-byte files, so sorting by size puts this file first.
    tmp.escribir("origen/grande.txt", std::string(5000, 'g'));
    crear(tmp / "origen");
    ventana->btnBuscarClick();
    const QList<QAction*> columnas = ventana->Ordenarpor1->actions();
    ASSERT_EQ(columnas.size(), 4);
    EXPECT_TRUE(columnas[0]->isChecked());
    columnas[1]->trigger();
    EXPECT_EQ(ventana->columnaOrden, 1);
    EXPECT_EQ(ventana->modelo->ruta(0), tmp / "origen/grande.txt"); // the largest first
    EXPECT_TRUE(columnas[1]->isChecked());
    EXPECT_EQ(ventana->ListView1->accessibleDescription(), "Ordenada por Tamaño, de mayor a menor");
    // A header click selects column 0 in the menu as well.
    ventana->ListView1ColumnClick(0); // a header click shows in the menu too
    EXPECT_TRUE(columnas[0]->isChecked());
    EXPECT_EQ(ventana->ListView1->accessibleDescription(), "Ordenada por Archivo, de la A a la Z");
}

TEST(FormatoConAnioCompleto, ElAnioDeDosCifrasPasaACuatro)
{
    // Only an unquoted two-digit year becomes four digits; the quoted 'yy' literal and an existing
    // yyyy stay as they are.
    const std::pair<const char*, const char*> casos[] = {
        {"d/M/yy", "d/M/yyyy"},   {"dd/MM/yyyy", "dd/MM/yyyy"}, {"yy-MM-dd", "yyyy-MM-dd"},
        {"d.M.yy 'yy'", "d.M.yyyy 'yy'"}, {"M/d/yy", "M/d/yyyy"},
    };
    for (const auto& [formato, esperado] : casos)
        EXPECT_EQ(formatoConAnioCompleto(QString::fromUtf8(formato)), QString::fromUtf8(esperado)) << formato;
}

TEST(SelectorFecha, MuestraYLeeAniosDeCuatroCifras)
{
    SelectorFecha selector(nullptr);
    selector.fijarFormatoDe(QLocale(QStringLiteral("es_AR")));
    selector.setDate(QDate(1996, 3, 5));
    EXPECT_EQ(selector.text(), "5/3/1996");
    selector.setFocus();
    selector.setSelectedSection(QDateTimeEdit::YearSection);
    // Typing four digits into the year section sets the year without changing the day or month.
    QTest::keyClicks(&selector, "1975");
    EXPECT_EQ(selector.date(), QDate(1975, 3, 5));
}

} // namespace
