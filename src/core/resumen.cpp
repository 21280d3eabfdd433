#include "resumen.h"

#include "tamano.h"

std::string textoCantidadArchivos(std::int64_t cantidad)
{
    return std::to_string(cantidad) + " archivos";
}

std::string textoTamanoTotal(std::int64_t bytes, const std::string& separadorDecimal)
{
    return "Tamaño total " + formatearTamano(bytes, separadorDecimal);
}
