#include "resumen.h"

#include "tamano.h"

#include <charconv>

std::optional<std::int64_t> leerBytes(std::string_view texto)
{
    std::int64_t bytes = 0;
    const char* fin = texto.data() + texto.size();
    const auto [resto, error] = std::from_chars(texto.data(), fin, bytes);
    if (error != std::errc() || resto != fin)
        return std::nullopt;
    return bytes;
}

std::string textoCantidadArchivos(std::int64_t cantidad)
{
    return std::to_string(cantidad) + " archivos";
}

std::string textoTamanoTotal(std::int64_t bytes, const std::string& separadorDecimal)
{
    return "Tamaño total " + formatearTamano(bytes, separadorDecimal);
}
