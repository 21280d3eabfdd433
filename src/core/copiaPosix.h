#pragma once
// Copy of one regular file on POSIX into an open destination folder, made
// safe: the contents go into a temporary file in that folder, the source's
// permission bits and times are applied, and the copy is checked against the
// size and time the source had when it was opened. The copy then waits for
// its group (reemplazos.h), which gets it its name once its data is on the
// storage. Any failure or a stop removes the temporary file and leaves the
// old destination as it was.
#include "carpetaDeOrigen.h"
#include "descriptor.h"
#include "motivos.h"
#include "sistemaArchivos.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A copy written whole, not yet under its name: a new file or a replacement.
struct ArchivoPendiente {
    std::string ruta; // the source, as the row names it
    std::shared_ptr<Descriptor> carpeta;
    // The temporary's name; empty for an unnamed file (O_TMPFILE), which
    // gets its name by a link.
    std::string temporal;
    std::string nombre;
    // Kept open until named: an unnamed file lives by it, a named
    // temporary stays locked, so another run does not take it for stale.
    Descriptor archivo;
    std::int64_t bytes = 0;
    bool reemplaza = false; // renamed over the file of that name
};

struct ResultadoArchivo {
    // pendiente: written whole, waiting for its group. omitido: left out on
    // purpose (kept, up to date, the source itself), already counted where
    // it belongs.
    enum class Estado { pendiente, fallido, omitido, detenido } estado = Estado::pendiente;
    ErrorCopia error; // for fallido
    std::int64_t bytes = 0;
    std::optional<ArchivoPendiente> pendiente;
    // For pendiente: what the destination did not keep (notes of the summary).
    bool sinPermisos = false;
    bool sinAtributos = false; // access lists, user extended attributes

    bool fallido() const { return estado == Estado::fallido; }
};

// What stands at a name of the destination, links not followed.
struct EstadoDestino {
    enum class Tipo { nada, archivo, fallido } tipo = Tipo::nada;
    struct stat datos {};
    ErrorCopia error; // for fallido: a folder, a link, something else
};

// How the source stands before it is opened; the failure when its folder is
// not read, it is no regular file (a FIFO, socket or device is never
// opened) or it cannot be examined.
std::optional<ErrorCopia> examinarOrigen(const LugarDeOrigen& lugar, struct stat& datos);

EstadoDestino examinarDestino(int carpeta, const std::string& nombre);

// Copies the examined source (the row's path origen, found at lugar) to
// nombre in the folder, the result pendiente: the caller puts it in place
// with its group, over the existing file with reemplaza. detener is asked
// after every chunk.
ResultadoArchivo copiarArchivoPosix(const std::string& origen, const LugarDeOrigen& lugar, const struct stat& examinado,
                                    const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre,
                                    bool reemplaza, const ProgresoCopia& progreso,
                                    const std::function<bool()>& detener);
