#pragma once
// tarvelo-cli -n: the copy's whole decision, writing nothing. One line per
// listed file on standard output, "what<TAB>path" ("copiar", "reemplazar",
// "preguntar", "al día", "conservar"; "omitir<TAB>path<TAB>why" and
// "error<TAB>path<TAB>reason" with their reasons), then the summary the copy
// would write, on standard error.
#include "configuracionRegional.h"
#include "opciones.h"
#include "salida.h"

// The exit code the copy would end with.
Salida simularDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional);
