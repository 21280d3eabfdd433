#pragma once
// Sorting the result list by one of its five columns. Every number and date
// is read back from the row's texts, once per row and sort.
#include "configuracionRegional.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

enum ColumnaResultado { columnaArchivo = 0, columnaTamano, columnaModificado, columnaCreado, columnaBytes };

// What the comparison of one column looks at in a row.
struct ClaveOrden {
    std::string_view texto; // the path, for the first column
    std::int64_t numero = 0; // byte count, or whole day of the date
    bool leida = true;       // false when the text did not read
};

// The column whose text the sort by a column reads: the size column sorts by
// the exact byte count.
int columnaLeidaPara(int columna);

ClaveOrden claveDe(int columna, std::string_view texto, const ConfiguracionRegional& regional, int anioActual);

// The comparison of two rows by a column: negative puts the first one first.
// Paths ascend comparing bytes with a-z folded to capitals; sizes and byte
// counts descend; dates descend by whole day (same day compares equal).
// Texts that did not read go after all the others, and compare equal.
int compararFilas(int columna, const ClaveOrden& item1, const ClaveOrden& item2);

// The new order of the rows (old row numbers, first row first) after a
// stable sort by the column. celda gives the text of a row in a column.
std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna,
                                           const std::function<std::string_view(std::size_t, int)>& celda,
                                           const ConfiguracionRegional& regional, int anioActual);
