#pragma once
// The copy of the listed files below the destination folder, with the same
// folder structure they had below the source folder.
#include "carpetasVistas.h"
#include "configuracionRegional.h"
#include "motivos.h"
#include "sistemaArchivos.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FalloCopia {
    std::string ruta;
    ErrorCopia error;
};

// A path and the text of why it failed, as a list of failures shows it.
struct RutaConMotivo {
    std::string ruta;
    std::string motivo;
};

struct ResumenCopia {
    std::size_t copiados = 0;
    std::size_t omitidos = 0;     // existing files the user chose to keep
    std::size_t alDia = 0;        // existing files already equal in size and time
    std::size_t mismoArchivo = 0; // the destination file is the source itself
    std::size_t noComunes = 0;    // FIFOs, sockets and devices, left out on purpose
    std::size_t filasDelDestino = 0; // rows of files inside the destination, left out
    // The destination lies inside the source: the files inside it are left
    // out, or every copy would nest the last one a level deeper.
    bool destinoDentroDelOrigen = false;
    // The source lies inside the destination: nothing is written into it,
    // where its own files would be replaced by others.
    bool origenDentroDelDestino = false;
    std::int64_t bytesCopiados = 0;
    std::vector<FalloCopia> fallos;
    // Why the destination folder could be neither made nor opened; then
    // nothing was tried.
    std::optional<ErrorCopia> falloDestino;
    bool detenida = false; // stopped before the end

    // Adds the part of the same copy that another thread made: the
    // destination failed only where it failed for both.
    ResumenCopia& operator+=(const ResumenCopia& otra);
};

// A file that exists at the destination, and the one that would replace it.
struct ArchivoExistente {
    std::string destino;
    std::int64_t tamanoExistente = 0, tamanoNuevo = 0;
    Instante modificadoExistente, modificadoNuevo;
};

// The answers to the replace question; the "a todo" ones answer every later
// question of the same copy, cancelar stops the copy.
enum class Reemplazo { si, no, siATodo, noATodo, cancelar };

// What the copy tells and asks its front end.
struct AvisosCopia {
    // Before each file: its number (from 0) and path. Unset: nothing.
    std::function<void(std::size_t indice, const std::string& origen)> alEmpezar;
    // A file of that name exists at the destination.
    std::function<Reemplazo(const ArchivoExistente& existente)> reemplazar;
    // The asking mode: an existing file up to date (planCopia.h says when)
    // is neither asked about nor copied.
    bool saltarAlDia = false;
    ProgresoCopia progreso;
    // Asked before each file and after each chunk: true stops the copy, the
    // file in progress abandoned. Unset: never.
    std::function<bool()> detener;
    // The folders of the rows as the scan saw them: a folder that is
    // another one by now is not read. Unset: not compared.
    const CarpetasVistas* carpetasVistas = nullptr;
};

// Copies each path (a file found below origen) to its place below destino,
// making the destination and missing folders first. Works from the texts it
// is given, so nothing that changes meanwhile moves the files elsewhere.
ResumenCopia copiarArchivos(const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos);

// The next path into ruta; false after the last. Called from several
// threads at once; it may wait while the next path is still being found.
using TomarRuta = std::function<bool(std::string& ruta)>;

// The same copy on that many threads at once (politicaRecursos.h says how
// many), each taking the next path when
// it is free, for a copy nobody watches (the command line without a
// terminal): its files do not depend on one another, and the kernel's work
// for each file is spread over the processors. Every callback of avisos is
// called from any of the threads; reemplazar must give the same answer
// every time, and alEmpezar is not called. The failures come in the order
// they happened.
ResumenCopia copiarEnParalelo(const TomarRuta& tomar, unsigned hilos, const std::string& origen,
                              const std::string& destino, const AvisosCopia& avisos);

// Up to 20 lines "path: reason" (each after a line break), and "..." when
// there are more.
std::string lineasDeFallos(const std::vector<RutaConMotivo>& fallos);
std::string lineasDeFallos(const std::vector<FalloCopia>& fallos);

// "Copiados X de N archivos (T). Al día: A. Conservados: K. No son archivos
// comunes: C. Con errores: E.",
// the parts with 0 left out; "Copia cancelada: X de N archivos copiados."
// for a stopped copy.
std::string textoResumen(const ResumenCopia& resumen, std::size_t total, const std::string& separadorDecimal);

// "Existente: 1,2 MB, 10/12/26 14:05:09 — Nuevo: 1,3 MB, 15/12/26 09:00:00"
std::string textoComparacion(const ArchivoExistente& existente, const ConfiguracionRegional& regional);

// Lines that say which files were left out on purpose, and why.
std::vector<std::string> notasDeCopia(const ResumenCopia& resumen);
