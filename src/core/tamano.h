#pragma once
#include <cstdint>
#include <string>

// Short size text of a byte count: "1,5 KB", "2048 GB", " bytes" for zero.
// The unit is chosen first (strictly greater than 2^30, 2^20, 2^10), then the
// value is rounded to hundredths, half away from zero, in exact integer
// arithmetic; trailing zero decimals and a bare separator are dropped.
std::string formatearTamano(std::int64_t bytes, const std::string& separadorDecimal);

// The same text, added at the end of texto.
void agregarTamano(std::string& texto, std::int64_t bytes, const std::string& separadorDecimal);

// The size text as a sentence shows it: "0 bytes" where the list writes
// " bytes".
std::string tamanoEnFrase(std::int64_t bytes, const std::string& separadorDecimal);
