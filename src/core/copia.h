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
    std::size_t omitidos = 0;     // existing files the user chose to keep
    std::size_t mismoArchivo = 0; // the destination file is the source itself
    // The destination lies inside the source: the files inside it are left
    // out, or every copy would nest the last one a level deeper.
    bool destinoDentroDelOrigen = false;
    std::int64_t bytesCopiados = 0;
    std::vector<FalloCopia> fallos;
    // Why the destination folder could be neither made nor opened; then
    // nothing was tried.
    std::string falloDestino;
    bool detenida = false; // stopped before the end
};

// What the copy tells and asks its front end.
struct AvisosCopia {
    // Before each file: its number (from 0) and path.
    std::function<void(std::size_t indice, const std::string& origen)> alEmpezar;
    // A file of that name exists at the destination: true replaces it.
    std::function<bool(const std::string& destino)> reemplazar;
    ProgresoCopia progreso;
    // Asked before each file and after each chunk: true stops the copy, the
    // file in progress abandoned. Unset: never.
    std::function<bool()> detener;
};

// Copies each path (a file found below origen) to its place below destino,
// making the destination and missing folders first. Works from the texts it
// is given, so nothing that changes meanwhile moves the files elsewhere.
ResumenCopia copiarArchivos(const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos);

// The end text of a copy with failures: the count, then up to 20 lines
// "path: reason" and "..." when there are more.
std::string textoDeFallos(const ResumenCopia& resumen, std::size_t total);

// Up to 20 lines "path: reason" (each after a line break), and "..." when
// there are more.
std::string lineasDeFallos(const std::vector<FalloCopia>& fallos);

// Lines that say which files were left out on purpose, and why.
std::vector<std::string> notasDeCopia(const ResumenCopia& resumen);
