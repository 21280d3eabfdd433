/*
 * Writes a stamp from the local date-time fechaArchivo gave for it: the offset is recovered as the
 * local seconds minus the stamp's UTC seconds and written as ±hh:mm, or the stamp's UTC time is
 * written with Z when that difference is no whole number of minutes.
 */
#include "fechaIso.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Seconds from day 0 of the date-time values (1899-12-30) to 1970-01-01.
constexpr std::int64_t segundosHasta1970 = 25569LL * 86400;

std::int64_t segundosDesde1970(FechaHora fecha)
{
    const std::int64_t milisegundos = fecha.milisegundos;
    // Floor to whole seconds, matching the stamp's own seconds since fechaArchivo truncated its
    // milliseconds.
    const std::int64_t segundos = milisegundos / 1000 - (milisegundos % 1000 < 0 ? 1 : 0);
    return segundos - segundosHasta1970;
}

} // namespace

std::string textoFechaIso(Instante sello, FechaHora local)
{
    // A local 15:05:09 for a stamp at 14:05:09 UTC gives 3600, written "+01:00".
    const std::int64_t desfase = segundosDesde1970(local) - sello.segundos;
    const bool enUtc = desfase % 60 != 0;
    const CamposFecha c = camposDe(enUtc ? FechaHora{(sello.segundos + segundosHasta1970) * 1000} : local);
    char texto[40];
    const int largo = std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", c.anio, c.mes, c.dia,
                                    c.hora, c.minuto, c.segundo);
    std::string resultado(texto, static_cast<std::size_t>(largo));
    if (enUtc)
        return resultado + 'Z';
    // -5400 s gives 90 minutes, written "-01:30".
    const auto minutos = static_cast<int>(std::llabs(desfase) / 60);
    std::snprintf(texto, sizeof texto, "%c%02d:%02d", desfase < 0 ? '-' : '+', minutos / 60, minutos % 60);
    return resultado + texto;
}
