#pragma once
// Sorting the result list by one of its five columns: paths by their text,
// sizes and dates by the rows' numbers (the byte count, the time stamps).
#include "fechaHora.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

enum ColumnaResultado { columnaArchivo = 0, columnaTamano, columnaModificado, columnaCreado, columnaBytes };

// What the sort reads of a row: its path, its byte count and the time stamp
// of a date column.
struct LectorDeFilas {
    std::function<std::string_view(std::size_t fila)> ruta;
    std::function<std::int64_t(std::size_t fila)> bytes;
    std::function<FechaHora(std::size_t fila, int columna)> fecha;
};

// The new order of the rows (old row numbers, first row first) after a
// stable sort by the column. Paths ascend, byte by byte with a-z folded to
// capitals (nothing else is folded), and where one path is the start of the
// other the shorter comes first; sizes and byte counts descend; dates
// descend by whole local day (the same day compares equal).
std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna, const LectorDeFilas& lector);
