#pragma once
// Sorting the result list by one of its five columns. Every number and date
// is read back from the row's texts, once per row and sort.
#include "configuracionRegional.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

enum ColumnaResultado { columnaArchivo = 0, columnaTamano, columnaModificado, columnaCreado, columnaBytes };

// What the comparison of one column looks at in a row: a number that orders
// as the rule does, and for paths the text for what the number leaves equal.
struct ClaveOrden {
    std::uint64_t orden = 0;
    std::string_view texto;
};

// The column whose text the sort by a column reads: the size column sorts by
// the exact byte count.
int columnaLeidaPara(int columna);

// The key of a cell. For paths, desde is the length of the start that all
// rows share (0 will always do).
ClaveOrden claveDe(int columna, std::string_view texto, const ConfiguracionRegional& regional, int anioActual,
                   std::size_t desde = 0);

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
