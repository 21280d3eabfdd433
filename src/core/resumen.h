#pragma once
// The two status texts that sum up a result list.
#include <cstdint>
#include <string>

// "12 archivos" (also "1 archivos").
std::string textoCantidadArchivos(std::int64_t cantidad);

// "Tamaño total " followed by the size text of the sum.
std::string textoTamanoTotal(std::int64_t bytes, const std::string& separadorDecimal);

// How many folders and files a search could not read: "3 carpetas no se
// pudieron leer", "1 carpeta y 2 archivos no se pudieron leer".
std::string textoNoLeidos(std::int64_t carpetas, std::int64_t archivos);

// What a search that found nothing says.
inline constexpr const char* mensajeSinResultados =
    "No se encontraron archivos que coincidan con el rango de días indicado.";
