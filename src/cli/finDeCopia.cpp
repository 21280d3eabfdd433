/*
 * Writes the end of a copy to standard error and turns its outcome into a Salida. A destination
 * that could not be made or opened ends the run with one message and nothing else. Otherwise the
 * summary line, the notes, each failure and the destination's end are written. The run ends
 * conFallos when there were failures, unread entries, a stop or an end of the destination.
 */
#include "finDeCopia.h"

#include "mensajes.h"
#include "senales.h"

#include <cstdio>

namespace {

void escribirResumen(const ResumenCopia& resumen, std::size_t total, const ConfiguracionRegional& regional)
{
    std::fprintf(stderr, "%s\n", textoResumen(resumen, total, regional.separadorDecimal).c_str());
    for (const std::string& nota : notasDeCopia(resumen))
        std::fprintf(stderr, "%s\n", nota.c_str());
    // Each failure gets its own line with the journal error prefix, and its path is escaped so
    // that a name cannot split the line.
    for (const FalloCopia& fallo : resumen.fallos)
        std::fprintf(stderr, "%s%s: %s\n", prioridadDeFallo(), textoVisible(fallo.ruta).c_str(),
                     motivoDe(fallo.error).c_str());
    if (resumen.finDelDestino)
        std::fprintf(stderr, "%s%s\n", prioridadDeFallo(), motivoDelFinal(*resumen.finDelDestino).c_str());
}

} // namespace

Salida terminarCopia(ResumenCopia resumen, std::size_t total, std::size_t noLeidos, const OpcionesCli& opciones,
                     const ConfiguracionRegional& regional)
{
    // With this failure the summary is skipped entirely; the message alone ends the run as
    // conFallos.
    if (resumen.falloDestino) {
        avisar("no se pudo crear ni abrir la carpeta de destino " + textoVisible(opciones.destino) + ": "
               + motivoDe(*resumen.falloDestino));
        return Salida::conFallos;
    }
    // A signal also ends the scan that was still finding files to copy.
    resumen.detenida = resumen.detenida || senalRecibida != 0;
    escribirResumen(resumen, total, regional);
    // Cancelled at the question: not everything was copied.
    return salidaDe(!resumen.fallos.empty() || noLeidos > 0 || resumen.detenida || resumen.finDelDestino);
}
