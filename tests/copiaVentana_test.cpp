// The copy command in the window, end to end on real folders.
#include "carpetaTemporal.h"
#include "ventanaDePrueba.h"
#include "etiquetaRecortada.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <QRegularExpression>

#include "avanceCopia.h"

#include <filesystem>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The confirmation with the destination's free room, which changes from
// run to run, as "…".
QString sinEspacioLibre(QString texto)
{
    // The pattern stops at the first newline, so only the free-room figure is replaced and the
    // lines after it, such as "¿Continuar?", are still compared exactly.
    return texto.replace(QRegularExpression(QStringLiteral("libres en el destino: [^\n]*")),
                         QStringLiteral("libres en el destino: …"));
}



// Fixture for the copy command. It holds a source with a.txt and sub/b.txt, already searched, and
// a destination already chosen, so each test starts at the press of the copy button.
class CopiaVentanaTest : public VentanaTest {
protected:
    // Searches a source with two recent files; the destination is chosen.
    void SetUp() override
    {
        // The base setup runs first; every step below acts on the ventana and plataforma it leaves
        // ready.
        VentanaTest::SetUp();
        tmp.escribir("origen/a.txt", "nuevo a");
        // 3 << 20 is 3,145,728 bytes, shown as "3 MB" in the messages. That is large enough for
        // its copy to report part-way progress, and several tests wait for the file bar to read 33
        // during it.
        tmp.escribir("origen/sub/b.txt", std::string(3 << 20, 'b'));
        crear(tmp / "origen");
        // Zeroed before the search and the copy, so the plataforma.alCeder hooks the tests install
        // are reached while the copy runs.
        ventana->intervaloCeder = {};
        ventana->btnBuscarClick();
        ventana->ListView1ColumnClick(0);
        // The folder the fake dialog hands back to btnCarpeta2Click. It is created on the next
        // line, before the choice is made.
        plataforma.carpetas = {tmp / "destino"};
        tmp.carpeta("destino");
        ventana->btnCarpeta2Click();
        // Messages from the search and the folder choice are dropped, so in each test the copy's
        // confirmation is message 0.
        plataforma.mensajes.clear();
    }

    // Every path a test uses is built under this folder with the / operator, which yields a
    // std::string here.
    CarpetaTemporal tmp;
};

// Answering No to the confirmation gives exactly one message, writes nothing, leaves the button
// usable and opens no folder. The 2 files are a.txt and sub/b.txt; their 7 + 3,145,728 bytes read
// as "3 MB".
TEST_F(CopiaVentanaTest, ConfirmacionNoNoCambiaNada)
{
    // Answers are taken in order, one by each question the window asks; here only the confirmation
    // is asked.
    plataforma.respuestas = {Respuesta::no};
    // Clicking the button itself, rather than calling btnCopiarClick, also checks that the button
    // is connected to the command.
    ventana->btnCopiar->click();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(sinEspacioLibre(plataforma.mensajes[0].texto),
              QString::fromStdString("Va a copiar 2 archivos en " + tmp / "destino"
                                     + "\nTamaño total 3 MB.\nNuevos: 2. A reemplazar o preguntar: 0. Al día, se dejan: 0."
                                       "\nSe escribirán 3 MB; libres en el destino: …\n¿Continuar?"));
    // access with F_OK returns -1 when the path does not exist.
    EXPECT_EQ(access((tmp / "destino/a.txt").c_str(), F_OK), -1);
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    EXPECT_TRUE(plataforma.abiertos.empty());
}

TEST_F(CopiaVentanaTest, SiCopiaTodoYAbreElDestino)
{
    std::vector<int> porcentajes;
    // Called each time the copy yields. While it runs, the buttons are disabled, the list is
    // swapped for the file bar and the label names a source file. Each file percentage seen is
    // kept.
    plataforma.alCeder = [&] {
        EXPECT_FALSE(ventana->btnBuscar->isEnabled());
        EXPECT_FALSE(ventana->btnCarpeta1->isEnabled());
        EXPECT_FALSE(ventana->btnCarpeta2->isEnabled());
        EXPECT_FALSE(ventana->btnCopiar->isEnabled());
        EXPECT_FALSE(ventana->ListView1->isVisible());
        EXPECT_TRUE(ventana->ProgressBarArchivo->isVisible());
        EXPECT_TRUE(ventana->LabelArchivoActual->text().startsWith("Copiando " + QString::fromStdString(tmp / "origen/")));
        porcentajes.push_back(ventana->ProgressBarArchivo->value());
    };
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();

    // Both files land under the destination with the same relative paths.
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::informacion);
    // After the confirmation, the second message is the summary, shown as information.
    EXPECT_EQ(plataforma.mensajes[1].texto, "Copiados 2 de 2 archivos (3 MB).");
    ASSERT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos[0]), tmp / "destino");
    EXPECT_EQ(ventana->LabelProgresoCopia->text(), "2 de 2");
    EXPECT_EQ(ventana->ProgressBar->maximum(), 1);
    EXPECT_EQ(ventana->ProgressBar->value(), 1);
    EXPECT_EQ(ventana->ProgressBarArchivo->value(), 100);
    // The 3 MiB file is seen part way, at 33 percent, not only at 0 and 100.
    EXPECT_TRUE(std::find(porcentajes.begin(), porcentajes.end(), 33) != porcentajes.end());
    // Once done, the window returns to its resting state, with the list shown again.
    EXPECT_FALSE(ventana->ProgressBarArchivo->isVisible());
    EXPECT_TRUE(ventana->ListView1->isVisible());
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    EXPECT_EQ(ventana->modelo->filas(), 2u); // the list keeps its rows
}

// The destination already holds a.txt with other content, so a.txt is asked about; b.txt is new
// and is copied without a question.
TEST_F(CopiaVentanaTest, ReemplazarNoConservaElViejo)
{
    tmp.escribir("destino/a.txt", "viejo");
    // Sí confirms the copy; No answers the replace question for a.txt.
    plataforma.respuestas = {Respuesta::si, Respuesta::no};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 3u);
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::preguntaReemplazo);
    EXPECT_TRUE(plataforma.mensajes[1].texto.startsWith(QString::fromStdString(
        "El archivo de destino " + tmp / "destino/a.txt" + " ya existe. ¿Desea remplazarlo?\nExistente: 5 bytes, ")));
    // The question shows both sizes: 5 bytes for "viejo", 7 for "nuevo a".
    EXPECT_TRUE(plataforma.mensajes[1].texto.contains(QStringLiteral(" — Nuevo: 7 bytes, ")));
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo");
    // Only b.txt is copied, yet the byte figure still reads 3 MB, since that file holds nearly all
    // of it.
    EXPECT_EQ(plataforma.mensajes[2].texto, "Copiados 1 de 2 archivos (3 MB). Conservados: 1.");
}

// The source file is removed after the search, so its row is still in the list when the copy
// reaches it.
TEST_F(CopiaVentanaTest, UnFalloSeInformaConSuMotivo)
{
    unlink((tmp / "origen/a.txt").c_str());
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::advertencia);
    // The summary becomes a warning that lists the failed path with its reason, and the other file
    // is still copied.
    EXPECT_EQ(plataforma.mensajes[1].texto,
              QString::fromStdString("Copiados 1 de 2 archivos (3 MB). Con errores: 1.\n" + tmp / "origen/a.txt"
                                     + ": No existe el archivo de origen"));
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
}

// The end of a copy: a desktop notification only for a long copy while
// the window is not in front; the log kept in every case.
TEST_F(CopiaVentanaTest, AvisoDeEscritorioSoloParaUnaCopiaLargaSinLaVentanaDelante)
{
    // One round per case: how long the copy seems to take, whether the window is active, and
    // whether a notification is expected.
    struct Caso {
        std::chrono::seconds duracion;
        bool ventanaActiva;
        bool avisa;
    };
    // 11 seconds in the background notifies; 11 seconds with the window active, or 9 in the
    // background, does not.
    const Caso casos[] = {{std::chrono::seconds(11), false, true},
                          {std::chrono::seconds(11), true, false},
                          {std::chrono::seconds(9), false, false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.duracion.count());
        const auto inicio = std::chrono::steady_clock::now();
        auto ahora = inicio;
        // The window reads time from this fake clock, which moves only when the copy yields.
        ventana->reloj = [&] { return ahora; };
        // On every yield the clock jumps to exactly the case's duration after the start, so the
        // copy measures that length whatever its real speed.
        plataforma.alCeder = [&] { ahora = inicio + caso.duracion; };
        // nullptr leaves no window active.
        QApplication::setActiveWindow(caso.ventanaActiva ? ventana.get() : nullptr);
        plataforma.notificaciones.clear();
        plataforma.respuestas = {Respuesta::si};
        ventana->btnCopiarClick();
        ASSERT_EQ(plataforma.notificaciones.size(), caso.avisa ? 1u : 0u);
        if (caso.avisa) {
            EXPECT_EQ(plataforma.notificaciones[0].titulo, "Tarvelo: copia terminada");
            EXPECT_EQ(plataforma.notificaciones[0].texto, "Copiados 2 de 2 archivos (3 MB).");
        }
    }
}

TEST_F(CopiaVentanaTest, ElRegistroGuardaElResumenYLosFallosYElMenuLoAbre)
{
    // Neither estado nor estado/tarvelo exists yet; the copy is expected to make them in order to
    // write the log.
    ventana->archivoDeRegistro = QString::fromStdString(tmp / "estado/tarvelo/ultima-copia.log");
    // Before any copy, the menu item only explains that there is no log, and opens nothing.
    ventana->Verregistrodelaultimacopia1->trigger();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].texto, "Todavía no se hizo ninguna copia.");
    EXPECT_TRUE(plataforma.abiertos.empty());

    // One failing row, so the log must hold the failure line as well as the summary.
    unlink((tmp / "origen/a.txt").c_str());
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    const std::string registro = leerContenido(tmp / "estado/tarvelo/ultima-copia.log");
    EXPECT_NE(registro.find("\nOrigen: " + tmp / "origen" + "\nDestino: " + tmp / "destino" + "\n"), std::string::npos)
        << registro;
    EXPECT_NE(registro.find("Copiados 1 de 2 archivos (3 MB). Con errores: 1.\n" + tmp / "origen/a.txt"
                            + ": No existe el archivo de origen\n"),
              std::string::npos)
        << registro;
    // The log folder holds exactly one entry, the log itself, with nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp / "estado/tarvelo"), {}), 1);

    plataforma.abiertos.clear();
    // After a copy, the same menu item opens the log file.
    ventana->Verregistrodelaultimacopia1->trigger();
    ASSERT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos[0]), tmp / "estado/tarvelo/ultima-copia.log");
}

TEST_F(CopiaVentanaTest, UnRegistroQueNoSePuedeEscribirSeDiceAlFinal)
{
    // A file where the log's folder should be: no one can write there.
    tmp.escribir("estado");
    ventana->archivoDeRegistro = QString::fromStdString(tmp / "estado/tarvelo/ultima-copia.log");
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    // The copy still succeeds; the summary gains a line naming the log path that could not be
    // written.
    EXPECT_EQ(plataforma.mensajes[1].texto,
              QString::fromStdString("Copiados 2 de 2 archivos (3 MB).\nNo se pudo guardar el registro de la copia en "
                                     + tmp / "estado/tarvelo/ultima-copia.log" + "."));
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
}

TEST_F(CopiaVentanaTest, SinDestinoNoEmpieza)
{
    // An empty path from the folder dialog leaves no destination. The copy button is disabled, and
    // a direct call to the command only warns.
    plataforma.carpetas = {std::string()};
    ventana->btnCarpeta2Click();
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::advertencia);
    EXPECT_EQ(plataforma.mensajes[0].texto, "Seleccione la carpeta de destino.");
}

TEST_F(CopiaVentanaTest, CarpetasElegidasDuranteLaCopiaNoCambianNada)
{
    // A second destination; the checks below show that the running copy ignores it.
    const std::string otra = tmp.carpeta("otro-destino");
    plataforma.respuestas = {Respuesta::si};
    // Two entries, one for each folder dialog opened during the copy.
    plataforma.carpetas = {otra, otra};
    bool elegidas = false;
    plataforma.alCeder = [&] {
        // Acts only at the first yield; later yields change nothing.
        if (!elegidas) {
            elegidas = true;
            ventana->Seleccionarcarpetadestino1->trigger();
            ventana->Seleccionarcarpetaorigen1->trigger(); // empties the list under the copy
        }
    };
    ventana->btnCopiarClick();
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
    // Nothing reaches the folder chosen mid-copy, and the folder opened at the end is still the
    // one chosen before.
    EXPECT_EQ(access((otra + "/a.txt").c_str(), F_OK), -1);
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos.at(0)), tmp / "destino");
}

TEST_F(CopiaVentanaTest, CancelarEnMedioDeUnArchivoGrandeDejaElViejo)
{
    // An old b.txt, so the second Sí answers its replace question.
    tmp.escribir("destino/sub/b.txt", "version anterior");
    plataforma.respuestas = {Respuesta::si, Respuesta::si};
    plataforma.alCeder = [&] {
        EXPECT_TRUE(ventana->btnCancelarCopia->isVisible());
        // Cancels while the large file is at 33 percent.
        if (ventana->ProgressBarArchivo->value() == 33)
            ventana->btnCancelarCopia->click();
    };
    ventana->btnCopiarClick();
    // The interrupted replacement leaves the old content, while a.txt, finished earlier, stays
    // copied; no temporary is left in sub.
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt"), "version anterior");
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
    ASSERT_EQ(plataforma.mensajes.size(), 3u);
    EXPECT_EQ(plataforma.mensajes[2].texto, "Copia cancelada: 1 de 2 archivos copiados.");
    EXPECT_TRUE(plataforma.abiertos.empty());
    EXPECT_FALSE(ventana->btnCancelarCopia->isVisible());
    EXPECT_EQ(temporalesEn(tmp / "destino/sub"), 0u);
}

TEST_F(CopiaVentanaTest, AvanceEnBytesConVelocidadYTiempoRestante)
{
    // The fake clock starts at the epoch and moves one second per yield, so speeds and time left
    // come from known steps.
    auto ahora = std::chrono::steady_clock::time_point{};
    ventana->reloj = [&] { return ahora; };
    // Zero, so the status text is refreshed at every progress report and each yield sees the
    // latest figures.
    ventana->intervaloAvance = {};
    std::vector<QString> textos;
    plataforma.respuestas = {Respuesta::si};
    plataforma.alCeder = [&] {
        textos.push_back(ventana->panelEstado1->text());
        ahora += std::chrono::seconds(1);
        // TARVELO_CAPTURA=archivo.png saves the window in the middle of the copy, to look at.
        if (const char* captura = std::getenv("TARVELO_CAPTURA"); captura != nullptr && textos.size() == 3)
            ventana->grab().save(QString::fromLocal8Bit(captura));
    };
    ventana->btnCopiarClick();
    ASSERT_GE(textos.size(), 3u);
    // Before any time has passed there is no speed yet.
    EXPECT_EQ(textos[0], "0 bytes de 3 MB · calculando…");
    const QRegularExpression conVelocidad(QStringLiteral("^[0-9,]+ (bytes|KB|MB) de 3 MB · [0-9,]+ (bytes|KB|MB)/s · quedan [0-9]+ s$"));
    EXPECT_TRUE(conVelocidad.match(textos.back()).hasMatch()) << textos.back().toStdString();
    // After the copy, the status panel goes back to the total size.
    EXPECT_EQ(ventana->panelEstado1->text(), "Tamaño total 3 MB");
}

TEST_F(CopiaVentanaTest, CerrarDuranteLaCopiaPreguntaYSiLaDetieneSinArchivosAMedias)
{
    // Closed in the middle of the large file. No: the copy goes on to its
    // end; Sí: that file is abandoned, nothing partial is left, no summary,
    // and the window closes.
    for (const Respuesta respuesta : {Respuesta::no, Respuesta::si}) {
        // In the No round the copy carries on and ends normally; in the Sí round the window closes
        // mid-file.
        SCOPED_TRACE(respuesta == Respuesta::si ? "Sí" : "No");
        // A fresh destination each round, so the No round's finished b.txt does not turn into a
        // replace question in the Sí round.
        std::filesystem::remove_all(tmp / "destino");
        tmp.carpeta("destino");
        plataforma.mensajes.clear();
        plataforma.abiertos.clear();
        // Sí confirms the copy; the second answer is for the question raised by closing.
        plataforma.respuestas = {Respuesta::si, respuesta};
        bool cerrado = false;
        plataforma.alCeder = [&] {
            // Closes only once, when the large file reaches 33 percent.
            if (!cerrado && ventana->ProgressBarArchivo->value() == 33) {
                cerrado = true;
                ventana->close();
            }
        };
        ventana->btnCopiarClick();
        ASSERT_TRUE(cerrado);
        ASSERT_GE(plataforma.mensajes.size(), 2u);
        EXPECT_EQ(plataforma.mensajes[1].texto, "¿Detener la copia y salir?");
        EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
        if (respuesta == Respuesta::si) {
            // With Sí, no summary follows the question, b.txt is absent and no temporary remains
            // in sub.
            EXPECT_EQ(plataforma.mensajes.size(), 2u);
            EXPECT_FALSE(ventana->isVisible());
            EXPECT_EQ(access((tmp / "destino/sub/b.txt").c_str(), F_OK), -1);
            EXPECT_EQ(temporalesEn(tmp / "destino/sub"), 0u);
            EXPECT_TRUE(plataforma.abiertos.empty());
        } else {
            EXPECT_EQ(plataforma.mensajes.back().texto, "Copiados 2 de 2 archivos (3 MB).");
            EXPECT_TRUE(ventana->isVisible());
            EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
        }
    }
}

TEST_F(CopiaVentanaTest, ElTiempoDeUnaPreguntaNoEsTiempoDeCopia)
{
    // The replace question waits ten minutes; the speed and the time left
    // after it are those of the copy alone, and the bytes on show while it
    // waits are those done.
    tmp.escribir("destino/sub/b.txt", "version anterior");
    // Time moves only in the two hooks: half a second per yield, and ten minutes while the replace
    // question is on show.
    auto ahora = std::chrono::steady_clock::time_point{};
    ventana->reloj = [&] { return ahora; };
    ventana->intervaloAvance = {};
    QString mientrasPregunta;
    // Called as each message is shown. For the replace question it records the status text and
    // lets ten minutes pass.
    plataforma.alMostrar = [&](const MensajeMostrado& mensaje) {
        if (mensaje.tipo == TipoMensaje::preguntaReemplazo) {
            mientrasPregunta = ventana->panelEstado1->text();
            ahora += std::chrono::minutes(10);
        }
    };
    std::vector<QString> textos;
    plataforma.alCeder = [&] {
        ahora += std::chrono::milliseconds(500);
        textos.push_back(ventana->panelEstado1->text());
    };
    plataforma.respuestas = {Respuesta::si, Respuesta::si};
    ventana->btnCopiarClick();
    // When b.txt is asked about, only a.txt is done, so the status shows its 7 bytes.
    EXPECT_TRUE(mientrasPregunta.startsWith("7 bytes de 3 MB")) << mientrasPregunta.toStdString();
    ASSERT_FALSE(textos.empty());
    // 3 MB in a few half-seconds: hundreds of kilobytes a second (3 MB over
    // the ten minutes would read some 5 KB/s).
    const QRegularExpression rapido(QStringLiteral(" · ([0-9]{3},[0-9]+ KB|[0-9,]+ MB)/s · quedan "));
    EXPECT_TRUE(rapido.match(textos.back()).hasMatch()) << textos.back().toStdString();
}

// Uses the window fixture directly, with its own folder, to put the destination inside the source.
TEST_F(VentanaTest, UnDestinoDentroDelOrigenQuedaFueraYLaConfirmacionLoDice)
{
    CarpetaTemporal tmp;
    tmp.escribir("origen/a.txt", "a");
    tmp.escribir("origen/copia/a.txt", "a"); // the last backup, up to date
    struct stat origen {};
    ASSERT_EQ(stat((tmp / "origen/a.txt").c_str(), &origen), 0);
    // The earlier copy gets the source's modification time to the nanosecond, so it counts as up
    // to date.
    fijarModificado(tmp / "origen/copia/a.txt", {origen.st_mtim.tv_sec, static_cast<std::int32_t>(origen.st_mtim.tv_nsec)});
    crear(tmp / "origen");
    // The destination is chosen before the search, and the search then lists only origen/a.txt,
    // not the file under copia.
    plataforma.carpetas = {tmp / "origen/copia"};
    ventana->btnCarpeta2Click();
    ventana->btnBuscarClick();
    EXPECT_EQ(rutas(), (std::vector<std::string>{tmp / "origen/a.txt"}));
    plataforma.respuestas = {Respuesta::no};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    // The one file counts as up to date and 0 bytes are to be written. The note about the
    // destination lying inside the source comes before the question.
    EXPECT_EQ(sinEspacioLibre(plataforma.mensajes[0].texto).toStdString(),
              QString::fromStdString("Va a copiar 1 archivos en " + tmp / "origen/copia"
                                     + "\nTamaño total 1 bytes.\nNuevos: 0. A reemplazar o preguntar: 0. Al día, se "
                                       "dejan: 1.\nSe escribirán 0 bytes; libres en el destino: …\nLa carpeta de destino está dentro de la de origen: "
                                       "sus archivos no se buscaron ni se copian.\n¿Continuar?").toStdString());
}

TEST(AvanceCopiaFinal, MenosDeUnSegundoSeDiceAsi)
{
    auto ahora = std::chrono::steady_clock::time_point{};
    // Two files of 1000 bytes each, timed by the fake clock.
    AvanceCopia avance({1000, 1000}, [&] { return ahora; });
    avance.archivo(0);
    ahora += std::chrono::seconds(2);
    avance.avance(1000);
    avance.archivo(1);
    // After 2 seconds, 1700 bytes are done: 1700 / 2 = 850 bytes/s, and 300 left / 850 = 0.35 s,
    // shown as under one second. The totals are 1700 / 1024 = 1.66 KB of 2000 / 1024 = 1.95 KB.
    avance.avance(700); // 850 bytes/s and 300 bytes left: 0.35 s
    EXPECT_EQ(avance.texto(","), "1,66 KB de 1,95 KB · 850 bytes/s · quedan menos de 1 s");
    // 2000 bytes in 2 seconds is 1000 bytes/s, with nothing left.
    avance.avance(1000);
    EXPECT_EQ(avance.texto(","), "1,95 KB de 1,95 KB · 1000 bytes/s · quedan 0 s");
}

// Fixture with five source files whose names already exist in the destination, holding other
// content of another size, so each one raises a replace question.
class RespuestasVentanaTest : public VentanaTest {
protected:
    void SetUp() override
    {
        VentanaTest::SetUp();
        for (const char* nombre : {"1", "2", "3", "4", "5"}) {
            tmp.escribir(std::string("origen/") + nombre, "nuevo");
            tmp.escribir(std::string("destino/") + nombre, "viejo, otro tamaño");
        }
        crear(tmp / "origen");
        ventana->intervaloCeder = {};
        ventana->btnBuscarClick();
        ventana->ListView1ColumnClick(0);
        plataforma.carpetas = {tmp / "destino"};
        ventana->btnCarpeta2Click();
        plataforma.mensajes.clear();
    }

    // One letter per file: N where the destination holds the new content, v where it still holds
    // the old.
    std::string contenidos() const
    {
        std::string texto;
        for (const char* nombre : {"1", "2", "3", "4", "5"})
            texto += leerContenido(tmp / (std::string("destino/") + nombre)) == "nuevo" ? 'N' : 'v';
        return texto;
    }

    CarpetaTemporal tmp;
};

// Case 1: Sí, No, then Sí to all gives three questions, keeps file 2 and copies 4 × 5 = 20 bytes.
// Case 2: Sí then No to all gives two questions and one copy. Case 3: No then Cancel ends the copy
// with nothing written.
TEST_F(RespuestasVentanaTest, CadaRespuestaDeLaPreguntaDeReemplazo)
{
    const struct {
        std::deque<Respuesta> respuestas;
        std::size_t preguntas;
        const char* contenidos;
        const char* final;
    } casos[] = {
        {{Respuesta::si, Respuesta::no, Respuesta::siATodo}, 3, "NvNNN", "Copiados 4 de 5 archivos (20 bytes). Conservados: 1."},
        {{Respuesta::si, Respuesta::noATodo}, 2, "Nvvvv", "Copiados 1 de 5 archivos (5 bytes). Conservados: 4."},
        {{Respuesta::no, Respuesta::cancelar}, 2, "vvvvv", "Copia cancelada: 0 de 5 archivos copiados."},
    };
    for (const auto& caso : casos) {
        // The old contents are restored before each case.
        for (const char* nombre : {"1", "2", "3", "4", "5"})
            tmp.escribir(std::string("destino/") + nombre, "viejo, otro tamaño");
        plataforma.mensajes.clear();
        plataforma.respuestas = caso.respuestas;
        // The confirmation's answer is put ahead of the case's own.
        plataforma.respuestas.push_front(Respuesta::si); // the confirmation
        ventana->btnCopiarClick();
        // The confirmation, each question and the final summary.
        ASSERT_EQ(plataforma.mensajes.size(), caso.preguntas + 2) << caso.final;
        EXPECT_EQ(contenidos(), caso.contenidos);
        EXPECT_EQ(plataforma.mensajes.back().texto, caso.final);
        // Every answer was used.
        EXPECT_TRUE(plataforma.respuestas.empty());
    }
}

TEST_F(RespuestasVentanaTest, LosArchivosAlDiaNoSePreguntan)
{
    for (const char* nombre : {"1", "2", "3", "4", "5"}) {
        // Same size as the source ("igual" and "nuevo" are both 5 bytes) and the same modification
        // time to the nanosecond, except file 5, which is one second later.
        const std::string destino = tmp.escribir(std::string("destino/") + nombre, "igual");
        struct stat origen {};
        stat((tmp / (std::string("origen/") + nombre)).c_str(), &origen);
        fijarModificado(destino, {origen.st_mtim.tv_sec + (nombre[0] == '5' ? 1 : 0),
                                  static_cast<std::int32_t>(origen.st_mtim.tv_nsec)});
    }
    plataforma.respuestas = {Respuesta::si, Respuesta::si};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 3u); // only file 5, one second apart, is asked about
    EXPECT_TRUE(plataforma.mensajes[1].texto.contains(QString::fromStdString(tmp / "destino/5")));
    EXPECT_EQ(plataforma.mensajes[2].texto, "Copiados 1 de 5 archivos (5 bytes). Al día: 4.");
}

} // namespace
