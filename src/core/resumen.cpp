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

std::string textoNoLeidos(std::int64_t carpetas, std::int64_t archivos)
{
    const auto parte = [](std::int64_t cantidad, const char* singular, const char* plural) {
        return std::to_string(cantidad) + " " + (cantidad == 1 ? singular : plural);
    };
    std::string texto;
    if (carpetas > 0)
        texto = parte(carpetas, "carpeta", "carpetas");
    if (archivos > 0)
        texto += (texto.empty() ? "" : " y ") + parte(archivos, "archivo", "archivos");
    return texto + (carpetas + archivos == 1 ? " no se pudo leer" : " no se pudieron leer");
}
