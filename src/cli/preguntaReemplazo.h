#pragma once
// The replace question of a copy at the terminal, on standard error, and
// the answer typed on standard input.
#include "configuracionRegional.h"
#include "copia.h"

// The replace question at the terminal; anything but the five letters asks
// again, the end of input keeps this file and every later one.
Reemplazo preguntarReemplazo(const ArchivoExistente& existente, const ConfiguracionRegional& regional);
