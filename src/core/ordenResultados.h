#pragma once
// Sorting the result list by one of its five columns, from what the rows
// keep as numbers: the byte count, and the time stamps (a text with a
// two-digit year cannot tell 1970 from 2070); paths by their text.
#include "fechaHora.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

enum ColumnaResultado { columnaArchivo = 0, columnaTamano, columnaModificado, columnaCreado, columnaBytes };

// What the sort reads of a row: its path, its byte count and the time stamp
// of a date column (nothing where the row has none).
struct LectorDeFilas {
    std::function<std::string_view(std::size_t fila)> ruta;
    std::function<std::optional<std::int64_t>(std::size_t fila)> bytes;
    std::function<std::optional<FechaHora>(std::size_t fila, int columna)> fecha;
};

// The new order of the rows (old row numbers, first row first) after a
// stable sort by the column. Paths ascend, byte by byte with a-z folded to
// capitals (nothing else is folded), and where one path is the start of the
// other the shorter comes first; sizes and byte counts descend; dates descend by whole local day (the same day compares
// equal). Rows without a byte count or a stamp go after all the others.
std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna, const LectorDeFilas& lector);
