#pragma once
// Copy of one regular file on POSIX into an open destination folder, made
// safe: the contents go into a temporary file in that folder, the source's
// permission bits and times are applied, and the copy is checked against the
// size and time the source had when it was opened. A new file then gets its
// name; a replacement waits for its group (reemplazos.h). Any failure or a
// stop removes the temporary file and leaves the old destination as it was.
#include "carpetaDeOrigen.h"
#include "descriptor.h"
#include "motivos.h"
#include "sistemaArchivos.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A replacement written whole into its temporary file, not yet in place.
struct ReemplazoPendiente {
    std::string ruta; // the source, as the row names it
    std::shared_ptr<Descriptor> carpeta;
    std::string temporal, nombre;
    // Kept open, and so locked, until renamed: another run must not take
    // it for a stale temporary.
    Descriptor archivo;
    std::int64_t bytes = 0;
};

struct ResultadoArchivo {
    // omitido: left out on purpose (kept, up to date, the source itself),
    // already counted where it belongs.
    enum class Estado { copiado, pendiente, fallido, omitido, detenido } estado = Estado::copiado;
    ErrorCopia error; // for fallido
    std::int64_t bytes = 0;
    std::optional<ReemplazoPendiente> pendiente;

    bool fallido() const { return estado == Estado::fallido; }
};

// What stands at a name of the destination, links not followed.
struct EstadoDestino {
    enum class Tipo { nada, archivo, fallido } tipo = Tipo::nada;
    struct stat datos {};
    ErrorCopia error; // for fallido: a folder, a link, something else
};

// How the source stands before it is opened; the failure when it is no
// regular file (a FIFO, socket or device is never opened) or cannot be examined.
std::optional<ErrorCopia> examinarOrigen(const LugarDeOrigen& lugar, struct stat& datos);

EstadoDestino examinarDestino(int carpeta, const std::string& nombre);

// Copies the examined source (the row's path origen, found at lugar) to
// nombre in the folder. With reemplaza the result is pendiente: the caller
// puts it in place with its group. detener is asked after every chunk.
ResultadoArchivo copiarArchivoPosix(const std::string& origen, const LugarDeOrigen& lugar, const struct stat& examinado,
                                    const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre,
                                    bool reemplaza, const ProgresoCopia& progreso,
                                    const std::function<bool()>& detener);
