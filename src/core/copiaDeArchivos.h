#pragma once
// The copy of one file after another on one thread: what becomes of each
// listed file, the replace question, the failures and the group of files
// that wait for their names. copia.cpp runs one per thread.
#include "arbolDestino.h"
#include "carpetaDeOrigen.h"
#include "copia.h"
#include "copiaPosix.h"
#include "decision.h"
#include "descriptor.h"
#include "gemelosDeMayusculas.h"
#include "reemplazos.h"
#include "solapamiento.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>
#include <sys/types.h>

class Copia {
public:
    // copiasALaVez: how many copies run side by side, sharing whether the
    // destination ended the copy.
    Copia(const std::string& origen, const std::string& destino, ArbolDestino& arbol, const AvisosCopia& avisos,
          ResumenCopia& resumen, std::atomic<bool>& terminada, unsigned copiasALaVez);

    // False when the copy was stopped in this file.
    bool copiar(const std::string& ruta);

    // The copy stops: the front end asks it, or the user cancelled at the
    // replace question.
    bool detenida() const { return cancelada_ || (avisos_.detener && avisos_.detener()); }

    // The destination went away or became read-only, here or on another
    // thread of the copy.
    bool terminada() const { return terminada_; }

    // The files written whole get their names; ultimo: the copy ends, and
    // their names too reach the storage, and the folders that waited for
    // their files get their modes.
    void nombrarGrupo(bool ultimo = false);

private:
    ResultadoArchivo copiarFila(const std::string& ruta);

    // The name a file was to get was taken meanwhile by its case twin.
    bool gemeloAlNombrar(const ArchivoPendiente& archivo);

    void decidido(const std::string& ruta, DesenlaceArchivo::Tipo tipo, std::int64_t bytes = 0, ErrorCopia error = {}) const;

    // A copy that only looks: where the copy would write the file, the
    // destination may be known to refuse its name, or to give it to its
    // twin of another case that this copy wrote first; else it counts as
    // copied.
    ResultadoArchivo sinEscribir(const std::string& ruta, std::string_view relativa, const std::string& nombre,
                                 bool nuevo, DesenlaceArchivo::Tipo tipo, std::int64_t bytes);

    // A folder the copy made takes the owner, attributes and mode of its
    // source folder; a mode that takes away the owner's writing or entering
    // waits for the end of the copy, or its files could not be written.
    void darAtributosDeSuOrigen(ArbolDestino::CarpetaHecha hecha);

    // The user's answer, or the one given for all files.
    Reemplazo responder(const ArchivoExistente& existente);

    // A failure goes to the list, but the destination gone or read-only
    // ends the copy with one message instead of one line per file.
    void fallar(const std::string& ruta, const ErrorCopia& error);

    // The destination's root answers EIO too: a new folder cannot be
    // opened below it, nor its attributes read.
    bool raizPerdida() const;

    void contarCopiado(std::int64_t bytes);

    const std::string& origen_;
    const std::string& destino_;
    ArbolDestino& arbol_;
    const AvisosCopia& avisos_;
    ResumenCopia& resumen_;
    std::atomic<bool>& terminada_;
    ResolucionDeTiempos resoluciones_;
    GemelosDeMayusculas gemelos_;
    // The paths a copy that only looks would have written, without case.
    std::unordered_set<std::string> escritosAlMirar_;
    Solapamiento solapamiento_;
    CarpetaDeOrigen carpetaDeOrigen_;
    GrupoPorNombrar grupo_;
    std::optional<Reemplazo> respuestaParaTodos_;
    // The answer for the file being copied, kept while it is tried again.
    std::optional<Reemplazo> respuestaDeLaFila_;
    bool cancelada_ = false;
    std::vector<std::pair<Descriptor, mode_t>> modosAlFinal_;
    std::map<dev_t, bool> delNucleo_;
};
