// Program entry: the application, the main window, then the hidden help and
// About windows, and the event loop.
#include "FormAyuda.h"
#include "FormCreditos.h"
#include "Unit1.h"
#include "aplicacion.h"
#include "limiteDeArchivos.h"
#include "plataformaQt.h"

#include <cstdio>
#include <cstdlib>

namespace {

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
