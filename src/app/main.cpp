// Program entry: the help or the version asked on the command line, else
// the application, the main window, then the hidden help and About
// windows, and the event loop.
#include "FormAyuda.h"
#include "FormCreditos.h"
#include "Unit1.h"
#include "aplicacion.h"
#include "limiteDeArchivos.h"
#include "plataformaQt.h"
#include "version.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const textoUso =
    "Uso: tarvelo [CARPETA]\n"
    "Abre la ventana de Tarvelo, que busca en una carpeta y sus subcarpetas los archivos\n"
    "cambiados en los últimos días y los copia a otra con la misma estructura de carpetas.\n"
    "Con CARPETA, esa es la carpeta de origen al iniciar.\n"
    "\n"
    "  -h, --ayuda, --help  mostrar esta ayuda\n"
    "      --version        mostrar la versión\n"
    "\n"
    "Se aceptan además las opciones comunes de los programas Qt (-style ESTILO, -reverse).\n"
    "Para guiones y copias programadas, sin ventanas: tarvelo-cli.\n";

// The help or the version, when the command line asks for one, written on
// standard output before anything needs a display. Other options are left
// for Qt, which takes its own out of argv.
bool respondidoSinVentana(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser lector;
    lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("ayuda"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    lector.addOptions({ayuda, version});
    lector.parse(argumentos); // Qt's own options are unknown here: no error of ours
    if (lector.isSet(ayuda))
        std::fputs(textoUso, stdout);
    else if (lector.isSet(version))
        std::printf("tarvelo %s\n", versionTarvelo);
    else
        return false;
    return true;
}

bool hayPantalla()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* valor = std::getenv(variable);
        if (valor != nullptr && *valor != '\0')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (respondidoSinVentana(argc, argv))
        return 0;
    if (!hayPantalla()) {
        std::fputs("tarvelo: no hay pantalla (ni DISPLAY ni WAYLAND_DISPLAY); sin ventanas, use tarvelo-cli.\n", stderr);
        return 1;
    }
    subirLimiteDeArchivosAbiertos();
    PlataformaQt plataforma;
    AplicacionTarvelo aplicacion(argc, argv, plataforma);
    // Qt has taken its own options out of argv: the first one left is ours.
    const std::optional<std::string> argumento = argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt;

    TForm1 Form1(plataforma, argumento);
    TFrmAyuda FrmAyuda(&Form1);
    TFormAcerca FormAcerca(&Form1, plataforma);
    Form1.FrmAyuda = &FrmAyuda;
    Form1.FormAcerca = &FormAcerca;
    Form1.show();
    return QApplication::exec();
}
