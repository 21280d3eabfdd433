#pragma once
// What a copy did, as values: counts, failures and notes, up to where the
// front end writes its summary.
#include "fechaHora.h"
#include "motivos.h"

#include <cstdint>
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
    // The destination went away or is read-only: the copy stopped there.
    std::optional<ErrorCopia> finDelDestino;
    // What the destination does not hold, left out of the copies.
    bool sinPermisos = false;
    bool sinAtributos = false; // access lists, user extended attributes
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
