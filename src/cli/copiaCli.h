#pragma once
// tarvelo-cli's copy mode: the search, then the same copy as the window.
#include "configuracionRegional.h"
#include "opciones.h"

// Exit code: 0 when nothing failed, 1 when some copy failed.
int copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional);
