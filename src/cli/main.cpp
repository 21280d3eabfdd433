// tarvelo-cli: the same search as the window, for scripts and scheduled runs.
#include "busquedaCli.h"
#include "copiaCli.h"
#include "limiteDeArchivos.h"
#include "mensajes.h"
#include "motivos.h"
#include "opciones.h"
#include "regionalQt.h"
#include "resumen.h"
#include "salida.h"
#include "salidaFilas.h"
#include "senales.h"
#include "simulacionCli.h"
#include "version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The listing cannot be written: a closed pipe ends the program quietly, as
// it ends any program; any other failure with one message.
[[noreturn]] void terminarPorSalida(int numero)
{
    // With its default action back in place, the raised SIGPIPE ends the process by the signal, so
    // the shell sees the usual death of a pipe writer.
    if (numero == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    avisar("no se pudo escribir la lista: " + motivoDe({numero, FaseCopia::destino}));
    // _Exit skips atexit handlers and the stdio flush, so the failing stdout is not written to
    // again.
    std::_Exit(codigoDeSalida(Salida::conFallos));
}

Salida listar(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    // A 64 KiB fully buffered stdout turns many rows into few writes. The buffer is static because
    // setvbuf needs it to outlive every use of stdout, up to the exit.
    static char bufer[1 << 16];
    std::setvbuf(stdout, bufer, _IOFBF, sizeof bufer);

    const SenalesDeParada senales;
    std::int64_t filas = 0, bytes = 0;
    const FormaDeFilas forma{regional, opciones.fechas == OpcionesCli::Fechas::iso, opciones.separarConNul,
                             isatty(STDOUT_FILENO) != 0};
    // Each row is written as soon as the scan finds it. ferror is checked after every row, so a
    // failed write ends the program at once instead of letting the scan go on.
    const std::size_t noLeidos = buscarFilas(opciones, [&](FilaResultado&& fila) {
        escribirFila(stdout, fila, forma);
        if (std::ferror(stdout))
            terminarPorSalida(errno);
        ++filas;
        bytes += fila.bytes;
    });
    // Rows still held in the buffer can only fail here, on the final flush.
    if (std::fflush(stdout) != 0)
        terminarPorSalida(errno);

    // The counts go to standard error, so standard output holds nothing but rows, for pipes and
    // for -0.
    if (filas == 0) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
    } else {
        std::fprintf(stderr, "%s\n%s\n", textoCantidadArchivos(filas).c_str(),
                     textoTamanoTotal(bytes, regional.separadorDecimal).c_str());
    }
    // Some folder or file that could not be read makes the run end as a failure, even when rows
    // were written.
    return salidaDe(noLeidos > 0);
}

Salida ejecutar(const OpcionesCli& opciones)
{
    // Help, version and errors end here, before the source is looked at.
    switch (opciones.accion) {
    case OpcionesCli::Accion::ayuda:
        std::fputs(textoUso, stdout);
        return Salida::bien;
    case OpcionesCli::Accion::version:
        std::printf("tarvelo-cli %s\n", versionTarvelo);
        return Salida::bien;
    case OpcionesCli::Accion::error:
        avisar(textoVisible(opciones.error));
        std::fprintf(stderr, "%s\n", textoSugerencia);
        return Salida::usoIncorrecto;
    case OpcionesCli::Accion::listar:
    case OpcionesCli::Accion::copiar:
        break;
    }
    SistemaArchivos& sistema = sistemaArchivosPosix();
    // Both listing and copying need the source; a missing one counts as wrong use, not as a failed
    // run.
    if (!sistema.existeCarpeta(opciones.origen)) {
        avisar("La carpeta de origen no existe o no es una carpeta: " + textoVisible(opciones.origen));
        return Salida::usoIncorrecto;
    }
    const ConfiguracionRegional regional = configuracionRegionalDe(QLocale::system());
    if (opciones.accion == OpcionesCli::Accion::listar)
        return listar(opciones, regional);
    // examinar succeeding means something exists at the destination path. Only something that is
    // not a folder is refused; a missing destination is left for the copy to create.
    if (sistema.examinar(opciones.destino) && !sistema.existeCarpeta(opciones.destino)) {
        avisar("El destino existe y no es una carpeta: " + textoVisible(opciones.destino));
        return Salida::usoIncorrecto;
    }
    // A simulation returns before SIGPIPE is ignored, so it keeps the default pipe behaviour.
    if (opciones.simular)
        return simularDesdeLaLinea(opciones, regional);
    // A closed standard error (`2>&1 | head -1`) must not end a copy halfway:
    // its messages are lost, the copy goes on and its exit code says how.
    std::signal(SIGPIPE, SIG_IGN);
    return copiarDesdeLaLinea(opciones, regional);
}

} // namespace

int main(int argc, char** argv)
{
    subirLimiteDeArchivosAbiertos();
    // argv[0] is left out; leerOpciones puts its own program name back in front.
    return codigoDeSalida(ejecutar(leerOpciones(std::vector<std::string>(argv + 1, argv + argc))));
}
