#pragma once
// Writes result rows to a stream: TAB between fields, one row a line with
// backslash, TAB, newline and carriage return escaped, or raw fields with a
// NUL after each row. For a terminal every control character is escaped, as
// on standard error, so that a name cannot drive the screen.
#include "busqueda.h"

#include <cstdio>
#include <string>

void escribirFila(std::FILE* salida, const FilaResultado& fila, bool separarConNul, bool paraTerminal = false);
