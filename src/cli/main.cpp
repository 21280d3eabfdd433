// tarvelo-cli: the same search as the window, for scripts and scheduled runs.
#include "busqueda.h"
#include "opciones.h"
#include "regionalQt.h"
#include "resumen.h"
#include "salidaFilas.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char* mensajeSinResultados =
    "No se encontraron archivos que coincidan con el rango de días indicado.";

int listar(const OpcionesCli& opciones)
{
    SistemaArchivos& sistema = sistemaArchivosPosix();
    if (!sistema.existeCarpeta(opciones.origen)) {
        std::fprintf(stderr, "tarvelo-cli: La carpeta de origen no existe o no es una carpeta: %s\n",
                     opciones.origen.c_str());
        return 2;
    }
    const ConfiguracionRegional regional = configuracionRegionalDe(QLocale::system());
    static char bufer[1 << 16];
    std::setvbuf(stdout, bufer, _IOFBF, sizeof bufer);

    std::int64_t filas = 0, bytes = 0;
    const int indiceTipoFecha = opciones.soloCreados ? indiceSoloCreados : 0;
    const ContextoBusqueda contexto{
        sistema,
        regional,
        [indiceTipoFecha] { return indiceTipoFecha; },
        instanteActual,
        [&](FilaResultado&& fila) {
            escribirFila(stdout, fila, opciones.separarConNul);
            ++filas;
            std::int64_t tamano = 0;
            std::from_chars(fila.bytes.data(), fila.bytes.data() + fila.bytes.size(), tamano);
            bytes += tamano;
        },
        [] {},
    };
    archivosRevisados = 0;
    buscarArchivos(contexto, opciones.origen, opciones.dias);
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
        break;
    }
    return listar(opciones);
}
