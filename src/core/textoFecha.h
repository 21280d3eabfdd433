#pragma once
// Date-time texts of the result list, and reading them back for sorting.
#include "configuracionRegional.h"
#include "fechaHora.h"

#include <optional>
#include <string>
#include <string_view>

// The date by the short date picture; then, unless the time is exactly
// midnight (milliseconds aside), a blank and hours, minutes and seconds.
std::string textoFechaHora(FechaHora fecha, const ConfiguracionRegional& regional);

// Reads a text written by textoFechaHora with the same settings. A one- or
// two-digit year is placed within 50 years either side of anioActual; text
// after a valid time is ignored. Nothing when the text does not read.
std::optional<FechaHora> leerFechaHora(std::string_view texto, const ConfiguracionRegional& regional,
                                       int anioActual);
