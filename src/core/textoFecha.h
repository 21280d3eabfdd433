#pragma once
// Date-time texts of the result list.
#include "configuracionRegional.h"
#include "fechaHora.h"

#include <string>

// The date by the short date picture; then, unless the time is exactly
// midnight (milliseconds aside), a blank and hours, minutes and seconds.
std::string textoFechaHora(FechaHora fecha, const ConfiguracionRegional& regional);

// The same text, added at the end of texto.
void agregarFechaHora(std::string& texto, FechaHora fecha, const ConfiguracionRegional& regional);
