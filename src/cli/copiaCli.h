#pragma once
// tarvelo-cli's copy mode: the search and the same copy as the window; at a
// terminal one after the other, elsewhere side by side.
#include "configuracionRegional.h"
#include "opciones.h"
#include "salida.h"

// conFallos when some file could not be read or copied.
Salida copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional);
