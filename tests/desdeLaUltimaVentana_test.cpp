// "Desde la última copia" in the window: the date from the pair's note, and
// the note a good copy from the window leaves.
#include "carpetaTemporal.h"
#include "motivos.h"
#include "selectorFecha.h"
#include "ultimaCopia.h"
#include "ventanaDePrueba.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Momento = std::chrono::system_clock::time_point;

// Noon of the day that many days before today, local time.
Momento mediodiaDeHace(int dias)
{
    const QDateTime mediodia(QDate::currentDate().addDays(-dias), QTime(12, 0));
    return Momento(std::chrono::milliseconds(mediodia.toMSecsSinceEpoch()));
}

// A source with two recent files, a destination, and the state folder (of
// the notes) inside the test's folder.
class DesdeLaUltimaTest : public VentanaTest {
protected:
    void SetUp() override
    {
        VentanaTest::SetUp();
        if (const char* valor = std::getenv("XDG_STATE_HOME"))
            estadoAnterior = valor;
        setenv("XDG_STATE_HOME", (tmp / "estado").c_str(), 1);
        tmp.escribir("origen/a.txt", "nuevo a");
        tmp.escribir("origen/sub/b.txt", "nuevo b");
        tmp.carpeta("destino");
    }

    void TearDown() override { setenv("XDG_STATE_HOME", estadoAnterior.c_str(), 1); }

    void crearConCarpetas()
    {
        crear(tmp / "origen");
        ventana->intervaloCeder = {};
        plataforma.carpetas = {tmp / "destino"};
        ventana->btnCarpeta2Click();
    }

    // Searches, then copies with Sí to the confirmation; what the summary said.
    QString buscarYCopiar()
    {
        ventana->btnBuscarClick();
        plataforma.mensajes.clear();
        plataforma.respuestas.push_front(Respuesta::si);
        ventana->btnCopiarClick();
        return plataforma.mensajes.empty() ? QString() : plataforma.mensajes.back().texto;
    }

    std::optional<Momento> nota() const { return ultimaCopiaCorrecta(tmp / "origen", tmp / "destino"); }

    CarpetaTemporal tmp;
    std::string estadoAnterior;
};

TEST_F(DesdeLaUltimaTest, DesactivadoConSuMotivoSinCarpetasOSinCopiaAnotada)
{
    crear(tmp / "origen");
    EXPECT_FALSE(ventana->btnDesdeLaUltimaCopia->isEnabled());
    EXPECT_EQ(ventana->btnDesdeLaUltimaCopia->toolTip(), "Elija antes las carpetas de origen y de destino.");

    plataforma.carpetas = {tmp / "destino"};
    ventana->btnCarpeta2Click();
    EXPECT_FALSE(ventana->btnDesdeLaUltimaCopia->isEnabled());
    EXPECT_EQ(ventana->btnDesdeLaUltimaCopia->toolTip(),
              "Todavía no hay una copia correcta de esta carpeta de origen en esta carpeta de destino.");

    // A note of another pair is not this pair's.
    ASSERT_TRUE(anotarCopiaCorrecta(tmp / "origen", tmp / "otro", mediodiaDeHace(3)));
    ventana->actualizarDesdeLaUltimaCopia();
    EXPECT_FALSE(ventana->btnDesdeLaUltimaCopia->isEnabled());

    // A note from a clock that was put back since is not taken.
    ASSERT_TRUE(anotarCopiaCorrecta(tmp / "origen", tmp / "destino", std::chrono::system_clock::now() + 48h));
    ventana->actualizarDesdeLaUltimaCopia();
    EXPECT_FALSE(ventana->btnDesdeLaUltimaCopia->isEnabled());
    EXPECT_TRUE(ventana->btnDesdeLaUltimaCopia->toolTip().startsWith("La última copia anotada empezó después"));
}

// The date becomes that of the note (the clocks' margin before it), the
// days follow it; a note of today still gives a date before today.
TEST_F(DesdeLaUltimaTest, FijaLaFechaDeLaUltimaCopiaCorrecta)
{
    crearConCarpetas();
    const struct {
        int diasAtras;
        int diasEsperados;
    } casos[] = {{10, 10}, {1, 1}, {0, 1}, {400, 400}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.diasAtras);
        const Momento nota = caso.diasAtras == 0 ? std::chrono::system_clock::now() - 1min : mediodiaDeHace(caso.diasAtras);
        ASSERT_TRUE(anotarCopiaCorrecta(tmp / "origen/", tmp / "destino//", nota));
        ventana->SpinEdit1->setValue(3);
        ventana->actualizarDesdeLaUltimaCopia(); // as when the window comes to the front
        ventana->btnDesdeLaUltimaCopia->click();
        EXPECT_EQ(ventana->SpinEdit1->dias(), caso.diasEsperados);
        EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-caso.diasEsperados));
        EXPECT_TRUE(ventana->btnDesdeLaUltimaCopia->toolTip().startsWith("Buscar los archivos cambiados desde"));
    }
    EXPECT_TRUE(plataforma.mensajes.empty()); // never "La fecha debe ser menor a hoy"
}

TEST_F(DesdeLaUltimaTest, UnaCopiaCorrectaAnotaElInicioDeSuBusqueda)
{
    crearConCarpetas();
    const Momento antes = std::chrono::system_clock::now();
    ventana->btnBuscarClick();
    const Momento despues = std::chrono::system_clock::now();
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    EXPECT_EQ(plataforma.mensajes.back().texto, "Copiados 2 de 2 archivos (14 bytes).");
    const auto anotada = nota();
    ASSERT_TRUE(anotada);
    EXPECT_GE(*anotada, antes);
    EXPECT_LE(*anotada, despues);
    EXPECT_TRUE(ventana->btnDesdeLaUltimaCopia->isEnabled());

    // The next copy, since that one, notes its own start.
    ventana->btnDesdeLaUltimaCopia->click();
    EXPECT_EQ(ventana->SpinEdit1->dias(), 1);
    buscarYCopiar();
    EXPECT_GT(*nota(), *anotada);
}

// What leaves the last note as it was: a copy that did not copy everything
// the search would have to take since that note.
TEST_F(DesdeLaUltimaTest, SinNotaLaCopiaQueNoLlevoTodo)
{
    const Momento anterior = mediodiaDeHace(5);
    const struct {
        const char* caso;
        std::function<void()> preparar;
    } casos[] = {
        {"un archivo falla", [this] {
             plataforma.alCeder = [this] {
                 if (ventana->btnCancelarCopia->isVisible())
                     unlink((tmp / "origen/sub/b.txt").c_str());
             };
         }},
        {"Cancelar en la pregunta", [this] {
             tmp.escribir("destino/a.txt", "viejo");
             plataforma.respuestas = {Respuesta::cancelar};
         }},
        {"una búsqueda de menos días que la última nota", [this] {
             ventana->SpinEdit1->setValue(2);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        tmp.escribir("origen/sub/b.txt", "nuevo b");
        std::filesystem::remove_all(tmp / "destino");
        tmp.carpeta("destino");
        ASSERT_TRUE(anotarCopiaCorrecta(tmp / "origen", tmp / "destino", anterior));
        crearConCarpetas();
        ventana->btnDesdeLaUltimaCopia->click();
        caso.preparar();
        buscarYCopiar();
        plataforma.alCeder = {};
        EXPECT_EQ(nota(), anterior);
    }
}

TEST_F(DesdeLaUltimaTest, SinNotaSiSeQuitaronFilasOLaBusquedaSeDetuvo)
{
    crearConCarpetas();
    ventana->btnBuscarClick();
    seleccionar({0});
    ventana->Quitarseleccionadosdelalista1Click();
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    EXPECT_FALSE(nota());

    plataforma.alCeder = [this] { ventana->btnBuscar->click(); };
    buscarYCopiar();
    plataforma.alCeder = {};
    EXPECT_FALSE(nota());
}

TEST_F(DesdeLaUltimaTest, UnaNotaQueNoSePuedeEscribirSeDiceAlFinal)
{
    tmp.escribir("estado", "un archivo donde iría la carpeta");
    crearConCarpetas();
    ventana->archivoDeRegistro = QString::fromStdString(tmp / "registro.log");
    const QString final = buscarYCopiar();
    EXPECT_EQ(plataforma.mensajes.back().tipo, TipoMensaje::advertencia);
    EXPECT_EQ(final, QString::fromStdString("Copiados 2 de 2 archivos (14 bytes).\nNo se pudo anotar esta copia como "
                                            "la última correcta en " + tmp / "estado/tarvelo: ")
                         + QString::fromStdString(textoDeError(ENOTDIR)) + ".");
}

} // namespace
