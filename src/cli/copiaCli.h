#pragma once
// tarvelo-cli's copy mode: the search and the same copy as the window; at a
// terminal one after the other, elsewhere side by side.
#include "configuracionRegional.h"
#include "opciones.h"
#include "salida.h"

#include "sistemaArchivos.h"

#include <optional>

// What becomes of existing files: the mode given, else asking where someone
// can see and answer the question, else cambiados.
ModoReemplazo modoDeReemplazo(const OpcionesCli& opciones);

// An existing destination (left out of the scan when it lies inside the source).
std::optional<Identidad> destinoExistente(const OpcionesCli& opciones);

// conFallos when some file could not be read or copied.
Salida copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional);
