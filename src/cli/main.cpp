// tarvelo-cli: the same search as the window, for scripts and scheduled runs.
#include "busquedaCli.h"
#include "copiaCli.h"
#include "opciones.h"
#include "regionalQt.h"
#include "resumen.h"
#include "salidaFilas.h"

#include <cstdio>

namespace {

int listar(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    static char bufer[1 << 16];
    std::setvbuf(stdout, bufer, _IOFBF, sizeof bufer);

    std::int64_t filas = 0, bytes = 0;
    buscarFilas(opciones, regional, [&](FilaResultado&& fila) {
        escribirFila(stdout, fila, opciones.separarConNul);
        ++filas;
        bytes += bytesDe(fila);
    });
    std::fflush(stdout);

    if (filas == 0) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
    } else {
        std::fprintf(stderr, "%s\n%s\n", textoCantidadArchivos(filas).c_str(),
                     textoTamanoTotal(bytes, regional.separadorDecimal).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const OpcionesCli opciones = leerOpciones(std::vector<std::string>(argv + 1, argv + argc));
    switch (opciones.accion) {
    case OpcionesCli::Accion::ayuda:
        std::fputs(textoUso, stdout);
        return 0;
    case OpcionesCli::Accion::version:
        std::puts("tarvelo-cli 1.0");
        return 0;
    case OpcionesCli::Accion::error:
        std::fprintf(stderr, "tarvelo-cli: %s\n", opciones.error.c_str());
        return 2;
    case OpcionesCli::Accion::listar:
    case OpcionesCli::Accion::copiar:
        break;
    }
    SistemaArchivos& sistema = sistemaArchivosPosix();
    if (!sistema.existeCarpeta(opciones.origen)) {
        std::fprintf(stderr, "tarvelo-cli: La carpeta de origen no existe o no es una carpeta: %s\n",
                     opciones.origen.c_str());
        return 2;
    }
    const ConfiguracionRegional regional = configuracionRegionalDe(QLocale::system());
    if (opciones.accion == OpcionesCli::Accion::listar)
        return listar(opciones, regional);
    if (sistema.examinar(opciones.destino) && !sistema.existeCarpeta(opciones.destino)) {
        std::fprintf(stderr, "tarvelo-cli: El destino existe y no es una carpeta: %s\n", opciones.destino.c_str());
        return 2;
    }
    return copiarDesdeLaLinea(opciones, regional);
}
