#pragma once
// Writes result rows to a stream, five fields: the path, the size text, the
// two date-time texts and the byte count, made with the regional settings.
// TAB between fields, one row a line with backslash, TAB, newline and
// carriage return escaped, or raw fields with a NUL after each row.
#include "busqueda.h"
#include "configuracionRegional.h"

#include <cstdio>

void escribirFila(std::FILE* salida, const FilaResultado& fila, const ConfiguracionRegional& regional,
                  bool separarConNul);
