#pragma once
// Sorting the result list by one of its five columns. Paths and byte counts
// come from the row's texts; dates from the time stamps the row keeps as
// numbers (a text with a two-digit year cannot tell 1970 from 2070).
#include "fechaHora.h"

#include <cstdint>
#include <functional>
#include <optional>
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

// The key of a path or byte-count cell. For paths, desde is the length of
// the start that all rows share (0 will always do).
ClaveOrden claveDe(int columna, std::string_view texto, std::size_t desde = 0);

// The key of a date cell: the local calendar day; a row without that stamp
// goes last.
ClaveOrden claveDeFecha(std::optional<FechaHora> fecha);

// The comparison of two rows by a column: negative puts the first one first.
// Paths ascend comparing bytes with a-z folded to capitals; sizes and byte
// counts descend; dates descend by whole day (same day compares equal).
// Texts that did not read go after all the others, and compare equal.
int compararFilas(int columna, const ClaveOrden& item1, const ClaveOrden& item2);

// What the sort reads of a row: the text of a column, and the time stamp of
// a date column.
struct LectorDeFilas {
    std::function<std::string_view(std::size_t fila, int columna)> texto;
    std::function<std::optional<FechaHora>(std::size_t fila, int columna)> fecha;
};

// The new order of the rows (old row numbers, first row first) after a
// stable sort by the column.
std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna, const LectorDeFilas& lector);
