#pragma once
// tarvelo-cli's copy mode: the search and the same copy as the window; at a
// terminal one after the other, elsewhere side by side.
#include "configuracionRegional.h"
#include "opciones.h"

// Exit code: 0 when nothing failed, 1 when some copy failed.
int copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional);
