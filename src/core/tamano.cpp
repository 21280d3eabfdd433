/*
 * Formats a byte count as short text in the largest unit it strictly exceeds, rounded to
 * hundredths. formatearTamano and tamanoEnFrase both build on agregarTamano.
 */
#include "tamano.h"

#include <charconv>

namespace {

struct Unidad {
    std::int64_t tamano;
    const char* nombre;
};

constexpr Unidad unidades[] = {
    {1073741824, " GB"},
    {1048576, " MB"},
    {1024, " KB"},
};

} // namespace

void agregarTamano(std::string& texto, std::int64_t bytes, const std::string& separadorDecimal)
{
    const std::uint64_t magnitud = bytes < 0 ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    if (bytes < 0)
        texto += '-';

    std::uint64_t divisor = 1;
    const char* nombre = " bytes";
    for (const Unidad& unidad : unidades) {
        // The comparison is strictly greater, so exactly 1024 stays "1024 bytes" and 1025 becomes
        // KB.
        if (bytes > unidad.tamano) {
            divisor = static_cast<std::uint64_t>(unidad.tamano);
            nombre = unidad.nombre;
            break;
        }
    }

    // Hundredths of the unit, half away from zero, without overflow: the
    // quotient is below 2^34 and the remainder below 2^30.
    const std::uint64_t centesimas =
        magnitud / divisor * 100 + (magnitud % divisor * 200 + divisor) / (2 * divisor);
    // Example for 1536 bytes in KB: 1 × 100 plus (512 × 200 + 1024) / 2048 = 50, giving 150
    // hundredths, so the whole part is 1 and the decimals are 50.
    const std::uint64_t entera = centesimas / 100;
    const auto decimales = static_cast<unsigned>(centesimas % 100);

    if (entera > 0) {
        char digitos[20];
        texto.append(digitos, std::to_chars(digitos, digitos + sizeof digitos, entera).ptr);
    }
    // No separator is written for zero hundredths. 50 hundredths write just "5" and 5 hundredths
    // write "05", so 1536 gives "1,5 KB".
    if (decimales != 0) {
        texto += separadorDecimal;
        texto += static_cast<char>('0' + decimales / 10);
        if (decimales % 10 != 0)
            texto += static_cast<char>('0' + decimales % 10);
    }
    texto += nombre;
}

std::string formatearTamano(std::int64_t bytes, const std::string& separadorDecimal)
{
    std::string texto;
    agregarTamano(texto, bytes, separadorDecimal);
    return texto;
}

std::string tamanoEnFrase(std::int64_t bytes, const std::string& separadorDecimal)
{
    // Only zero is special-cased, since formatearTamano would give the bare " bytes".
    return bytes == 0 ? "0 bytes" : formatearTamano(bytes, separadorDecimal);
}
