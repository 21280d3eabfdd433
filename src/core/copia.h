#pragma once
// The copy of the listed files below the destination folder, with the same
// folder structure they had below the source folder.
#include "carpetasVistas.h"
#include "decision.h"
#include "resumenCopia.h"
#include "sistemaArchivos.h"
#include "textosDeCopia.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The answers to the replace question; the "a todo" ones answer every later
// question of the same copy, cancelar stops the copy.
enum class Reemplazo { si, no, siATodo, noATodo, cancelar };

// What the copy does with one listed file, decided before it is written.
struct DesenlaceArchivo {
    enum class Tipo {
        copiar,       // new at the destination
        reemplazar,
        preguntar,    // the asking mode asks (a copy that only looks has no answer)
        alDia,
        conservar,    // the mode keeps the existing file
        mismoArchivo, // the destination is the source itself
        noComun,      // a FIFO, socket or device, left out
        enElOrigen,   // its destination folder is a folder of the source
        fallar
    } tipo = Tipo::copiar;
    ErrorCopia error;       // for fallar
    std::int64_t bytes = 0; // the source's size, for the files to write
};

// What the copy tells and asks its front end.
struct AvisosCopia {
    // Before each file: its number (from 0) and path. Unset: nothing.
    std::function<void(std::size_t indice, const std::string& origen)> alEmpezar;
    // A file of that name, not up to date, exists at the destination.
    std::function<Reemplazo(const ArchivoExistente& existente)> reemplazar;
    // What becomes of existing files (decision.h); reemplazar is asked
    // only in the asking mode, and never about a file up to date.
    ModoReemplazo modo = ModoReemplazo::preguntar;
    ProgresoCopia progreso;
    // Each file's outcome as decided; a failure found while writing it
    // comes after. Unset: nothing.
    std::function<void(const std::string& ruta, const DesenlaceArchivo& desenlace)> alDecidir;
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

// The same copy writing nothing: the destination is only looked at (a
// missing folder holds only new files), each file's outcome goes to
// alDecidir, and the summary counts what the copy would copy. A name the
// destination is known to refuse (nombresAdmitidos.h) fails as it would.
ResumenCopia simularCopia(const std::vector<std::string>& rutas, const std::string& origen,
                          const std::string& destino, const AvisosCopia& avisos);

// The next paths into rutas (one or more; a folder's files together spare
// the thread that copies them opening that folder again); false after the
// last. Called from several threads at once; it may wait while the next
// paths are still being found.
using TomarRutas = std::function<bool(std::vector<std::string>& rutas)>;

// The same copy on that many threads at once (politicaRecursos.h says how
// many), each taking the next paths when
// it is free, for a copy nobody watches (the command line without a
// terminal): its files do not depend on one another, and the kernel's work
// for each file is spread over the processors. Every callback of avisos is
// called from any of the threads; reemplazar must give the same answer
// every time, and alEmpezar is not called. The failures come in the order
// they happened.
ResumenCopia copiarEnParalelo(const TomarRutas& tomar, unsigned hilos, const std::string& origen,
                              const std::string& destino, const AvisosCopia& avisos);
