#pragma once
// Writes result rows to a stream, five fields: the path, the size text, the
// two date-time texts and the byte count. TAB between fields, one row a line
// with backslash, TAB, newline and carriage return escaped, or raw fields
// with a NUL after each row. For a terminal every control character is
// escaped, as on standard error, so that a name cannot drive the screen.
#include "busqueda.h"
#include "configuracionRegional.h"

#include <cstdio>

// How the rows are written.
struct FormaDeFilas {
    const ConfiguracionRegional& regional; // for the size and date texts
    bool fechasIso = false;                // dates in ISO 8601 (fechaIso.h) instead
    bool separarConNul = false;
    bool paraTerminal = false;
};

void escribirFila(std::FILE* salida, const FilaResultado& fila, const FormaDeFilas& forma);
