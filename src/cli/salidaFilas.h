#pragma once
// Writes result rows to a stream: TAB between fields, one row a line with
// backslash, TAB, newline and carriage return escaped, or raw fields with a
// NUL after each row.
#include "busqueda.h"

#include <cstdio>
#include <string>

void escribirFila(std::FILE* salida, const FilaResultado& fila, bool separarConNul);
