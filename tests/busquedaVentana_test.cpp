// Folder and day-range choice and the search command in the window.
#include "carpetaTemporal.h"
#include "otroUsuario.h"
#include "resumen.h"
#include "ventanaDePrueba.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QDate>
#include "selectorFecha.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <limits>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Seconds in a day, used to age files by whole days from instanteActual().
constexpr std::int64_t dia = 86400;

// Shows every event of an object to a function, for as long as it lives.
class FiltroDeEventos final : public QObject {
public:
    // The filter is installed on construction and goes with this object, since Qt drops a filter
    // when it is destroyed.
    FiltroDeEventos(QObject* objeto, std::function<void(QEvent*)> alEvento) : alEvento_(std::move(alEvento))
    {
        objeto->installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        alEvento_(evento);
        // Returning false lets every event still reach the object, so painting is counted, not
        // blocked.
        return false;
    }
    std::function<void(QEvent*)> alEvento_;
};

class BusquedaVentanaTest : public VentanaTest {
protected:
    // A tree with two recent files and one from last year.
    void arbolConFechas()
    {
        const std::int64_t ahora = instanteActual().segundos;
        // 1536 bytes shows as "1,5 KB". With tambien's 1 byte the total is 1537 bytes, still "1,5
        // KB". viejo, 400 days old, falls outside any range used here.
        fijarModificado(tmp.escribir("origen/nuevo.txt", std::string(1536, 'x')), {ahora - 2 * dia, 0});
        fijarModificado(tmp.escribir("origen/sub/tambien.txt", "y"), {ahora - 6 * dia, 0});
        fijarModificado(tmp.escribir("origen/sub/viejo.txt", "z"), {ahora - 400 * dia, 0});
    }

    std::vector<std::string> rutasOrdenadas() const
    {
        auto resultado = rutas();
        std::sort(resultado.begin(), resultado.end());
        return resultado;
    }

    CarpetaTemporal tmp;
};

TEST_F(BusquedaVentanaTest, CarpetaDeOrigenElegidaCanceladaYSinRuta)
{
    crear();
    const std::string carpeta = tmp.carpeta("origen");
    // The browser answers in order: a folder, cancel, an empty path, then the folder again.
    plataforma.carpetas = {carpeta, std::nullopt, std::string(), carpeta};

    ventana->btnCarpeta1->click();
    EXPECT_EQ(ventana->Edit1->ruta(), carpeta);
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    ventana->Seleccionarcarpetaorigen1->trigger(); // cancelled
    EXPECT_EQ(ventana->Edit1->ruta(), carpeta);
    // An empty path clears the source and disables Buscar.
    ventana->btnCarpeta1Click(); // an entry without a path
    EXPECT_TRUE(ventana->Edit1->ruta().empty());
    EXPECT_FALSE(ventana->btnBuscar->isEnabled());
    ventana->btnCarpeta1Click();
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());

    ASSERT_EQ(plataforma.carpetasPedidas.size(), 4u);
    // The first request starts from nothing, and later ones start from the current source. The
    // source browser never offers a new folder.
    EXPECT_EQ(plataforma.carpetasPedidas[0].inicial, "");
    EXPECT_EQ(plataforma.carpetasPedidas[1].inicial, carpeta);
    EXPECT_FALSE(plataforma.carpetasPedidas[0].permitirNuevaCarpeta);
}

TEST_F(BusquedaVentanaTest, NuevoOrigenVaciaLaListaAunqueSeaElMismo)
{
    crear();
    const std::string carpeta = tmp.carpeta("origen");
    ventana->Edit1->fijarRuta(carpeta);
    ventana->Edit2->fijarRuta(tmp.carpeta("destino"));
    agregar("/d/a", 1);
    ventana->actualizarAcciones();
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    ventana->actualizarTamanoTotal();
    plataforma.carpetas = {carpeta};
    ventana->btnCarpeta1Click();
    // Choosing the same folder again still empties the list and keeps it shown.
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->ListView1->isVisible());
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    // The old count and total go with the rows.
    EXPECT_TRUE(ventana->panelEstado0->text().isEmpty());
    EXPECT_TRUE(ventana->panelEstado1->text().isEmpty());
}

TEST_F(BusquedaVentanaTest, UnaNuevaBusquedaNoMuestraElTotalAnterior)
{
    arbolConFechas();
    crear(tmp / "origen");
    ventana->btnBuscar->click();
    ASSERT_EQ(ventana->panelEstado1->text(), "Tamaño total 1,5 KB");
    QStringList totalesDuranteLaBusqueda;
    // A zero interval makes the search yield at every chance, so alCeder sees the panel
    // throughout.
    ventana->intervaloCeder = {};
    plataforma.alCeder = [&] { totalesDuranteLaBusqueda << ventana->panelEstado1->text(); };
    ventana->btnBuscar->click();
    ASSERT_FALSE(totalesDuranteLaBusqueda.isEmpty());
    for (const QString& total : totalesDuranteLaBusqueda)
        EXPECT_TRUE(total.isEmpty()) << total.toStdString();
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 1,5 KB");
}

TEST_F(BusquedaVentanaTest, DestinoHabilitaCopiarSoloConFilas)
{
    crear();
    const std::string destino = tmp.carpeta("destino");
    // The third request is cancelled, which must leave the destination as it was.
    plataforma.carpetas = {destino, destino, std::nullopt};
    ventana->btnCarpeta2Click();
    EXPECT_EQ(ventana->Edit2->ruta(), destino);
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    agregar("/d/a", 1);
    ventana->btnCarpeta2->setEnabled(false); // the menu item works all the same
    ventana->Seleccionarcarpetadestino1->trigger();
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    ventana->btnCarpeta2Click();
    EXPECT_EQ(ventana->Edit2->ruta(), destino);
    ASSERT_EQ(plataforma.carpetasPedidas.size(), 3u);
    // Unlike the source, the destination browser lets a new folder be made.
    EXPECT_TRUE(plataforma.carpetasPedidas[0].permitirNuevaCarpeta);
    EXPECT_EQ(plataforma.carpetasPedidas[1].inicial, destino);
}

TEST_F(BusquedaVentanaTest, FechaYDiasSeSiguen)
{
    crear();
    const QDate hoy = QDate::currentDate();
    QDateEdit* fecha = ventana->DateTimePicker1;
    // Setting the date recomputes the days: one day back gives 1.
    fecha->setDate(hoy.addDays(-1));
    EXPECT_EQ(ventana->SpinEdit1->value(), 1);
    fecha->setDate(hoy.addDays(-30));
    EXPECT_EQ(ventana->SpinEdit1->value(), 30);
    EXPECT_EQ(fecha->date(), hoy.addDays(-30));
    EXPECT_TRUE(plataforma.mensajes.empty());

    // Today and a future date are refused with a message. The days keep 30 while the picker still
    // shows the refused date.
    for (const QDate& rechazada : {hoy, hoy.addDays(3)}) {
        fecha->setDate(rechazada);
        EXPECT_EQ(ventana->SpinEdit1->value(), 30);
        EXPECT_EQ(fecha->date(), rechazada);
    }
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::simple);
    EXPECT_EQ(plataforma.mensajes[0].texto, "La fecha debe ser menor a hoy");

    ventana->SpinEdit1->setValue(7);
    // Going the other way, stepping the days to 8 moves the date 8 days back.
    ventana->SpinEdit1->stepUp();
    EXPECT_EQ(ventana->SpinEdit1->value(), 8);
    EXPECT_EQ(fecha->date(), hoy.addDays(-8));
    EXPECT_EQ(plataforma.mensajes.size(), 2u); // dates set from code raise nothing
}

TEST_F(BusquedaVentanaTest, DiasPorFlechasYSuprimirPeroNoEscribiendo)
{
    crear();
    CajaDias* caja = ventana->SpinEdit1;
    caja->setFocus();
    // The up arrow steps 7 to 8.
    QTest::keyClick(caja, Qt::Key_Up);
    EXPECT_EQ(caja->value(), 8);
    QTest::keyClicks(caja, "5");
    QTest::keyClick(caja, Qt::Key_Backspace);
    // Typed digits do not change the box, and the text stays "8".
    EXPECT_EQ(caja->text(), "8");

    caja->setValue(12);
    QTest::keyClick(caja, Qt::Key_Home);
    // Delete still works: removing the leading "1" of "12" leaves "2", and the date follows.
    QTest::keyClick(caja, Qt::Key_Delete);
    EXPECT_EQ(caja->text(), "2");
    EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-2));
    QTest::keyClick(caja, Qt::Key_Delete);
    EXPECT_EQ(caja->text(), "");
    // An empty box counts as 1 day, and the picker shows yesterday.
    EXPECT_EQ(caja->dias(), 1); // an empty text counts as 1
    EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-1));
}

// The box never changes its text behind the handler's back: whatever it
// ends up showing, the picker shows that many days back and the search
// takes that number.
TEST_F(BusquedaVentanaTest, LaCajaDeDiasNuncaSeReparaSinAvisar)
{
    // A focus-out sent directly, as leaving the box by Tab would send.
    const auto salir = [](CajaDias* caja) {
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(caja, &salida);
    };
    // Removes the first digit: "7" becomes empty and "60" becomes "0".
    const auto vaciar = [](CajaDias* caja) {
        QTest::keyClick(caja, Qt::Key_Home);
        QTest::keyClick(caja, Qt::Key_Delete);
    };
    struct Caso {
        const char* nombre;
        int inicial;
        std::function<void(CajaDias*)> pasos;
        QString texto;
    };
    // Empty counts as 1, so the up arrow gives 2. "0" is not a count, so leaving or Enter puts the
    // last valid 60 back. Shift+Delete and Shift+Insert must neither cut nor paste.
    const Caso casos[] = {
        {"vacía y salir", 7, [&](CajaDias* c) { vaciar(c); salir(c); }, "1"},
        {"vacía y flecha arriba", 7, [&](CajaDias* c) { vaciar(c); QTest::keyClick(c, Qt::Key_Up); }, "2"},
        {"vacía y Enter", 7, [&](CajaDias* c) { vaciar(c); QTest::keyClick(c, Qt::Key_Return); }, "1"},
        {"cero y salir", 60, [&](CajaDias* c) { vaciar(c); salir(c); }, "60"},
        {"cero y Enter", 60, [&](CajaDias* c) { vaciar(c); QTest::keyClick(c, Qt::Key_Enter); }, "60"},
        {"Mayús+Supr no corta", 12,
         [](CajaDias* c) {
             c->selectAll();
             QTest::keyClick(c, Qt::Key_Delete, Qt::ShiftModifier);
         },
         "12"},
        {"Mayús+Insert no pega", 12,
         [](CajaDias* c) {
             QApplication::clipboard()->setText("345");
             QTest::keyClick(c, Qt::Key_Insert, Qt::ShiftModifier);
         },
         "12"},
    };
    // Enter runs Buscar, which asks for the missing source: cancelled.
    plataforma.carpetas = {std::nullopt, std::nullopt};
    crear();
    // The same window serves every case. Each starts by setting its own value, so one case's
    // result does not carry into the next.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CajaDias* caja = ventana->SpinEdit1;
        caja->setValue(caso.inicial);
        caja->setFocus();
        caso.pasos(caja);
        EXPECT_EQ(caja->text(), caso.texto);
        // Whatever text is left, the days read from it and the picker's date agree with it.
        EXPECT_EQ(caja->dias(), caso.texto.toInt());
        EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-caso.texto.toInt()));
    }
}

TEST_F(BusquedaVentanaTest, ElBotonDelMedioNoPegaEnLaCajaDeDias)
{
    crear();
    QLineEdit* texto = ventana->SpinEdit1->findChild<QLineEdit*>();
    ASSERT_NE(texto, nullptr);
    // Both the selection and the clipboard hold digits, so a paste of either would show.
    QApplication::clipboard()->setText("345", QClipboard::Selection);
    QApplication::clipboard()->setText("345");
    QTest::mouseClick(texto, Qt::MiddleButton);
    EXPECT_EQ(ventana->SpinEdit1->text(), "7");
}

TEST_F(BusquedaVentanaTest, EnterEnLaCajaDeDiasBuscaConElNumeroQueMuestra)
{
    arbolConFechas();
    crear(tmp / "origen");
    CajaDias* caja = ventana->SpinEdit1;
    caja->setValue(30);
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_Home);
    QTest::keyClick(caja, Qt::Key_Delete); // "0": not a valid count
    // Enter on "0" puts 30 back and searches with 30 days. That finds the 2- and 6-day files but
    // not the 400-day one.
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(caja->text(), "30");
    EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(rutasOrdenadas(), (std::vector<std::string>{tmp / "origen/nuevo.txt", tmp / "origen/sub/tambien.txt"}));
}

TEST_F(BusquedaVentanaTest, BusquedaDeUnArbolDePrincipioAFin)
{
    arbolConFechas();
    crear(tmp / "origen");
    ventana->btnBuscar->click();
    EXPECT_EQ(rutasOrdenadas(), (std::vector<std::string>{tmp / "origen/nuevo.txt", tmp / "origen/sub/tambien.txt"}));
    // The list shows the size and date texts of what the scan found.
    for (std::size_t fila = 0; fila < ventana->modelo->filas(); ++fila) {
        const bool nuevo = ventana->modelo->ruta(fila) == tmp / "origen/nuevo.txt";
        // nuevo's 1536 bytes show as "1,5 KB", and tambien's single byte as "1 bytes".
        EXPECT_EQ(ventana->modelo->texto(fila, columnaTamano), nuevo ? "1,5 KB" : "1 bytes");
        EXPECT_NE(ventana->modelo->texto(fila, columnaModificado), "");
    }
    EXPECT_EQ(ventana->panelEstado0->text(), "2 archivos");
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 1,5 KB");
    EXPECT_EQ(ventana->LabelProgresoCopia->text(), "Trabajando...");
    // The maximum is the count of all three files, and the value is 0 once the search has ended.
    EXPECT_EQ(ventana->ProgressBar->maximum(), 3);
    EXPECT_EQ(ventana->ProgressBar->value(), 0);
    EXPECT_FALSE(ventana->TimerProgreso->isActive());
    EXPECT_TRUE(ventana->ListView1->isVisible());
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    EXPECT_EQ(archivosRevisados, 3);
    EXPECT_TRUE(plataforma.mensajes.empty());

    // A second search empties the list first; the sort column stays stored.
    ventana->ListView1ColumnClick(1);
    // With 3 days only nuevo.txt, 2 days old, remains.
    ventana->SpinEdit1->setValue(3);
    ventana->btnBuscarClick();
    EXPECT_EQ(rutas(), (std::vector<std::string>{tmp / "origen/nuevo.txt"}));
    EXPECT_EQ(ventana->columnaOrden, 1);
}

TEST_F(BusquedaVentanaTest, CarpetasIlegiblesSeCuentanAlFinalYSeListanSiSePide)
{
    // tmp is opened so that the other user reaches origen; cerrada alone stays shut.
    chmod(tmp.ruta().c_str(), 0755);
    tmp.escribir("origen/a.txt");
    tmp.escribir("origen/cerrada/oculto.txt");
    chmod((tmp / "origen/cerrada").c_str(), 0);
    crear(tmp / "origen");
    {
        const ComoOtroUsuario otro;
        ventana->btnBuscarClick();
    }
    // cerrada is reopened so the temporary tree can be removed.
    chmod((tmp / "origen/cerrada").c_str(), 0755);
    EXPECT_EQ(rutas(), std::vector<std::string>{tmp / "origen/a.txt"});
    EXPECT_EQ(ventana->panelEstado0->text(), "1 archivos");
    EXPECT_TRUE(ventana->panelNoLeidos->isVisible());
    EXPECT_EQ(ventana->panelNoLeidos->text(), "1 carpeta no se pudo leer");
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The count is shown quietly; the list with reasons appears only when the panel is clicked.
    ventana->panelNoLeidos->click();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::advertencia);
    EXPECT_EQ(plataforma.mensajes[0].texto,
              QString::fromStdString("No se pudieron leer:\n" + tmp / "origen/cerrada" + ": Permiso denegado"));
    plataforma.carpetas = {tmp / "origen"};
    // A new source clears the unread count with the rows.
    ventana->btnCarpeta1Click();
    EXPECT_FALSE(ventana->panelNoLeidos->isVisible());
}

TEST(TextoNoLeidos, CarpetasYArchivosEnSingularYPlural)
{
    EXPECT_EQ(textoNoLeidos(3, 0), "3 carpetas no se pudieron leer");
    EXPECT_EQ(textoNoLeidos(1, 0), "1 carpeta no se pudo leer");
    EXPECT_EQ(textoNoLeidos(0, 1), "1 archivo no se pudo leer");
    EXPECT_EQ(textoNoLeidos(1, 2), "1 carpeta y 2 archivos no se pudieron leer");
}

TEST_F(BusquedaVentanaTest, SinArchivosRecientes)
{
    arbolConFechas();
    crear(tmp / "origen");
    ventana->Edit2->fijarRuta(tmp.carpeta("destino"));
    // One day: the newest file is 2 days old, so nothing matches.
    ventana->SpinEdit1->setValue(1);
    ventana->btnBuscarClick();
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->panelEstado0->text().isEmpty());
    EXPECT_TRUE(ventana->panelEstado1->text().isEmpty());
    // A destination is set, but Copiar stays off with no rows.
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::informacion);
    EXPECT_EQ(plataforma.mensajes[0].texto, "No se encontraron archivos que coincidan con el rango de días indicado.");
}

TEST_F(BusquedaVentanaTest, OrigenBorradoDespuesDeElegirlo)
{
    const std::string carpeta = tmp.carpeta("efimera");
    crear(carpeta);
    // The source vanishes after being chosen, and the search reports it with an information
    // message.
    ASSERT_EQ(rmdir(carpeta.c_str()), 0);
    ventana->btnBuscarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::informacion);
}

TEST_F(BusquedaVentanaTest, OrigenVacioOfreceElNavegadorUnaVez)
{
    crear();
    plataforma.carpetas = {std::nullopt};
    // With no source, Buscar opens the browser once. Cancelling it starts no search, as no yield
    // happened.
    ventana->btnBuscarClick();
    EXPECT_EQ(plataforma.carpetasPedidas.size(), 1u);
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_EQ(plataforma.cesiones, 0);

    arbolConFechas();
    plataforma.carpetas = {tmp / "origen"};
    ventana->btnBuscarClick();
    EXPECT_EQ(ventana->modelo->filas(), 2u);
}

TEST_F(BusquedaVentanaTest, RaizPreguntaYNoDejaTodoIgual)
{
    crear("/");
    agregar("/d/anterior", 1);
    plataforma.respuestas = {Respuesta::no};
    // Answering No to scanning the root keeps the old rows, starts no timer and yields nothing.
    ventana->btnBuscarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::pregunta);
    EXPECT_EQ(plataforma.mensajes[0].texto, "Atención: ¿Escanear directorio raiz? Puede tardar mucho tiempo "
                                            "dependiendo de la cantidad de archivos.");
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/anterior"}));
    EXPECT_FALSE(ventana->TimerProgreso->isActive());
    EXPECT_EQ(plataforma.cesiones, 0);
}

// A tree of files written a year ago but created now: only "Solo creados"
// finds them.
class ConcurrenciaTest : public BusquedaVentanaTest {
protected:
    void SetUp() override
    {
        BusquedaVentanaTest::SetUp();
        // Twenty files written a year ago but created now; with the default date type none
        // matches.
        for (int i = 0; i < 20; ++i)
            fijarModificado(tmp.escribir("origen/f" + std::to_string(i)), {instanteActual().segundos - 365 * dia, 0});
        crear(tmp / "origen");
        // A zero interval means alCeder runs at every yield, so the tests below act between files.
        ventana->intervaloCeder = {};
    }
};

TEST_F(ConcurrenciaTest, CambioDeTipoDeFechaDuranteLaBusqueda)
{
    int revisadosAlCambiar = -1;
    plataforma.alCeder = [&] {
        EXPECT_TRUE(ventana->TimerProgreso->isActive());
        EXPECT_TRUE(ventana->btnBuscar->isEnabled()); // it stops the search
        EXPECT_EQ(ventana->btnBuscar->text(), "Detener");
        EXPECT_TRUE(ventana->ComboFecha->isEnabled());
        // The switch happens at the first yield with at least 5 files examined.
        if (revisadosAlCambiar < 0 && archivosRevisados >= 5) {
            revisadosAlCambiar = archivosRevisados;
            ventana->ComboFecha->setCurrentIndex(1);
        }
    };
    ventana->btnBuscarClick();
    EXPECT_EQ(revisadosAlCambiar, 5);
    // The 5 files examined before the switch are not examined again. Only the 15 after it match by
    // creation date.
    EXPECT_EQ(ventana->modelo->filas(), 15u);
}

TEST_F(ConcurrenciaTest, NuevoOrigenDuranteLaBusquedaVaciaYLaBusquedaSigue)
{
    ventana->ComboFecha->setCurrentIndex(1);
    const std::string otra = tmp.carpeta("otra");
    plataforma.carpetas = {otra};
    bool cambiado = false;
    plataforma.alCeder = [&] {
        if (!cambiado && archivosRevisados >= 8) {
            cambiado = true;
            ventana->Seleccionarcarpetaorigen1->trigger();
            EXPECT_TRUE(ventana->ListView1->isVisible());
            // The list is emptied at once even though the old search goes on.
            EXPECT_EQ(ventana->modelo->filas(), 0u);
        }
    };
    ventana->btnBuscarClick();
    EXPECT_EQ(ventana->Edit1->ruta(), otra);
    // 20 − 8 = 12: the files examined after the change, all from the old folder.
    EXPECT_EQ(ventana->modelo->filas(), 12u); // the old folder's files after the change
    for (const std::string& ruta : rutas())
        EXPECT_TRUE(ruta.starts_with(tmp / "origen/")) << ruta;
}

TEST_F(ConcurrenciaTest, CerrarDuranteLaBusquedaPreguntaYSiLaDetiene)
{
    // No: the search goes on to its end and the window stays; Sí: the search
    // stops and the window closes when it has ended.
    ventana->ComboFecha->setCurrentIndex(1);
    for (const Respuesta respuesta : {Respuesta::no, Respuesta::si}) {
        plataforma.mensajes.clear();
        plataforma.respuestas = {respuesta};
        bool pedido = false;
        plataforma.alCeder = [&] {
            if (!pedido) {
                pedido = true;
                // Close is asked for once, at the first yield; the window must stay visible at
                // every yield.
                ventana->Salir1->trigger();
            }
            EXPECT_TRUE(ventana->isVisible());
        };
        ventana->btnBuscarClick();
        ASSERT_TRUE(pedido);
        ASSERT_EQ(plataforma.mensajes.size(), 1u);
        EXPECT_EQ(plataforma.mensajes[0].texto, "¿Detener la búsqueda y salir?");
        const bool si = respuesta == Respuesta::si;
        EXPECT_EQ(ventana->isVisible(), !si);
        // Stopping leaves fewer than 20 rows; going on finds all 20.
        EXPECT_EQ(ventana->modelo->filas() < 20u, si);
        EXPECT_EQ(ventana->panelEstado0->text(), si ? QStringLiteral("Búsqueda detenida") : QStringLiteral("20 archivos"));
    }
}

TEST_F(ConcurrenciaTest, LaBarraTomaLaCuentaEnteraCuandoSeConoce)
{
    // Until the count beside the scan is done the bar is a busy bar and the
    // status bar says how many files were examined and found; then the bar's
    // maximum is the whole count, never a part of it nor a placeholder.
    ventana->intervaloCuentas = {};
    ventana->ComboFecha->setCurrentIndex(1);
    std::set<int> maximos;
    plataforma.alCeder = [&] {
        maximos.insert(ventana->ProgressBar->maximum());
        EXPECT_LE(ventana->ProgressBar->value(), 20);
        EXPECT_EQ(ventana->panelEstado0->text(), "Trabajando...");
        // While searching, the status bar shows examined and found counts, not a total.
        EXPECT_EQ(ventana->panelEstado1->text(), textoRevisados(archivosRevisados, ventana->modelo->filas()));
    };
    ventana->btnBuscarClick();
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 20 bytes");
    // A maximum of 0 is the busy bar. Any other maximum seen must be the full 20.
    maximos.erase(0); // the busy bar
    EXPECT_TRUE(maximos.empty() || maximos == std::set<int>{20});
    EXPECT_EQ(ventana->ProgressBar->maximum(), 20);
}

TEST_F(ConcurrenciaTest, DetenerAlEmpezarYDuranteLaBusqueda)
{
    // The files are counted beside the scan; a stop ends both, and the rows
    // are those of the files examined before it.
    ventana->ComboFecha->setCurrentIndex(1);
    const struct {
        int revisadosAlDetener; // at the first yield with at least these
        bool conEsc;
    } casos[] = {{0, false}, {6, false}, {6, true}};
    for (const auto& caso : casos) {
        // The window is made active so that Escape reaches it.
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana.get());
        int revisados = -1;
        plataforma.alCeder = [&] {
            if (revisados < 0 && archivosRevisados >= caso.revisadosAlDetener) {
                revisados = archivosRevisados;
                if (caso.conEsc)
                    QTest::keyClick(ventana.get(), Qt::Key_Escape);
                else
                    ventana->btnBuscar->click();
            }
        };
        ventana->btnBuscarClick();
        ASSERT_GE(revisados, caso.revisadosAlDetener);
        EXPECT_EQ(ventana->modelo->filas(), static_cast<std::size_t>(revisados)); // every file is a row
        EXPECT_EQ(ventana->panelEstado0->text(), "Búsqueda detenida");
        // Each file is 1 byte, so the total in bytes equals the rows. With no rows there is no
        // total.
        EXPECT_EQ(ventana->panelEstado1->text(),
                  revisados == 0 ? QString() : QStringLiteral("Tamaño total %1 bytes").arg(revisados));
        EXPECT_EQ(ventana->btnBuscar->text(), "Buscar");
        EXPECT_TRUE(ventana->btnBuscar->isEnabled());
        EXPECT_TRUE(ventana->ListView1->isVisible());
        EXPECT_FALSE(ventana->TimerProgreso->isActive());
        EXPECT_TRUE(plataforma.mensajes.empty()); // no "nothing found" after a stop
    }
}

TEST_F(BusquedaVentanaTest, ElTemporizadorMueveLaBarraYNoRepintaLaBarraOcupada)
{
    // A bar with a maximum takes the files examined; a busy bar (no count
    // yet) is not painted again at each tick, as a new value would make Qt
    // paint it at once.
    crear();
    ventana->ListView1->hide(); // as a search hides it, uncovering the bar
    // Pending paints from hiding the list are handled before counting starts.
    QCoreApplication::processEvents();
    int pintadas = 0;
    FiltroDeEventos contarPintadas(ventana->ProgressBar, [&](QEvent* evento) {
        pintadas += evento->type() == QEvent::Paint ? 1 : 0;
    });
    ventana->ProgressBar->setMaximum(10);
    archivosRevisados = 4;
    // With a maximum, a tick sets the value to the files examined, which paints once.
    ventana->TimerProgresoTimer();
    EXPECT_EQ(ventana->ProgressBar->value(), 4);
    EXPECT_EQ(pintadas, 1);
    ventana->ProgressBar->setRange(0, 0);
    // The repaint from turning the bar busy is flushed before the count resets.
    QCoreApplication::processEvents();
    pintadas = 0;
    // Forty-five ticks on a busy bar, none of which may paint it.
    for (archivosRevisados = 5; archivosRevisados < 50; ++archivosRevisados)
        ventana->TimerProgresoTimer();
    EXPECT_EQ(pintadas, 0);
}

} // namespace
