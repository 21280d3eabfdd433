#pragma once
// The search as the command line runs it: the same scan as the window, with
// the system's regional settings and no yields.
#include "busqueda.h"
#include "opciones.h"

#include <functional>

void buscarFilas(const OpcionesCli& opciones, const ConfiguracionRegional& regional,
                 const std::function<void(FilaResultado&&)>& alEncontrar);

// The byte count of a row.
std::int64_t bytesDe(const FilaResultado& fila);
