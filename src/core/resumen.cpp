/*
 * Builds the Spanish status texts that sum up a result list: the file count, the total size
 * through formatearTamano, and a sentence on unreadable folders and files.
 */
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

std::string textoNoLeidos(std::int64_t carpetas, std::int64_t archivos)
{
    const auto parte = [](std::int64_t cantidad, const char* singular, const char* plural) {
        // Singular only for exactly one, so 2 gives "2 carpetas"; parte runs only for counts above
        // zero.
        return std::to_string(cantidad) + " " + (cantidad == 1 ? singular : plural);
    };
    std::string texto;
    if (carpetas > 0)
        texto = parte(carpetas, "carpeta", "carpetas");
    if (archivos > 0)
        texto += (texto.empty() ? "" : " y ") + parte(archivos, "archivo", "archivos");
    // The verb agrees with the total, not with each part: 1 folder and 1 file gives "1 carpeta y 1
    // archivo no se pudieron leer".
    return texto + (carpetas + archivos == 1 ? " no se pudo leer" : " no se pudieron leer");
}
