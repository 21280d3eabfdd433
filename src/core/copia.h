#pragma once
// The copy of the listed files below the destination folder, with the same
// folder structure they had below the source folder.
#include "sistemaArchivos.h"

#include <functional>
#include <string>
#include <vector>

struct FalloCopia {
    std::string ruta;
    std::string motivo;
};

struct ResumenCopia {
    std::size_t copiados = 0;
    std::size_t omitidos = 0; // existing files the user chose to keep
    std::int64_t bytesCopiados = 0;
    std::vector<FalloCopia> fallos;
};

// What the copy tells and asks its front end.
struct AvisosCopia {
    // Before each file: its number (from 0) and path.
    std::function<void(std::size_t indice, const std::string& origen)> alEmpezar;
    // A file of that name exists at the destination: true replaces it.
    std::function<bool(const std::string& destino)> reemplazar;
    ProgresoCopia progreso;
};

// Copies each path (a file found below origen) to its place below destino,
// creating missing folders first. Works from the texts it is given, so
// nothing that changes meanwhile moves the files elsewhere.
ResumenCopia copiarArchivos(SistemaArchivos& sistema, const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos);

// The end text of a copy with failures: the count, then up to 20 lines
// "path: reason" and "..." when there are more.
std::string textoDeFallos(const ResumenCopia& resumen, std::size_t total);
