#pragma once
// The walk of a folder tree that the count and the search share. It keeps
// its own stack, so the depth is bounded by memory, not by the machine stack
// or the open-file limit; each folder's files come at most once, at its own
// path where it has one below the folder walked, and kernel pseudo file
// systems are not entered, so it always ends.
#include "exclusiones.h"
#include "sistemaArchivos.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the walk tells whoever drives it; empty callbacks are skipped.
struct VisitaRecorrido {
    // A file (an entry that is not a folder, links followed) of a folder
    // (its path and the identity it was listed with), with its state;
    // nullptr when it was not examined or could not be.
    std::function<void(const std::string& carpeta, const Identidad& identidadCarpeta, std::string_view nombre,
                       const EstadoEntrada* estado)>
        alArchivo = {};
    // A folder or file that could not be read: full path, Spanish reason.
    std::function<void(const std::string& ruta, const std::string& motivo, bool esCarpeta)> alNoPoderLeer = {};
    // The excluded folder was met at that path; it is not entered.
    std::function<void(const std::string& ruta)> alExcluir = {};
    // After every entry, "." and ".." too.
    std::function<void()> ceder = {};
    // Asked after every entry: true ends the walk there.
    std::function<bool()> detener = {};
    // A folder not to enter; ignored when it is the walk's own root.
    std::optional<Identidad> excluida = std::nullopt;
    // False: entries the listing already names as files are not examined.
    bool examinarArchivos = true;
    // Files and folders left out by pattern: not told, folders not entered.
    Exclusiones exclusiones = {};
};

// Walks the tree below a folder in listing order, then the folders reached
// through links that the tree does not hold, each at the path of the first
// link to it in path order. False when the folder itself cannot be listed.
bool recorrer(SistemaArchivos& sistema, const std::string& carpeta, const VisitaRecorrido& visita);

// Why a folder could not be walked to the end: going back up did not reach
// the folder that was walked, as the tree was moved meanwhile.
inline constexpr const char* motivoCarpetaMovida = "La carpeta cambió de lugar durante la búsqueda";
