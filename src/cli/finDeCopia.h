#pragma once
// The end of a copy of tarvelo-cli: its summary on standard error, and how
// the run ends.
#include "configuracionRegional.h"
#include "copia.h"
#include "opciones.h"
#include "salida.h"

// The summary line, the notes and every failure, or the one message of a
// destination that could be neither made nor opened. total: the files the
// copy had; noLeidos: folders and files the scan could not read.
Salida terminarCopia(ResumenCopia resumen, std::size_t total, std::size_t noLeidos, const OpcionesCli& opciones,
                     const ConfiguracionRegional& regional);
