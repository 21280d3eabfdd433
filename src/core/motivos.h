#pragma once
// A copy's failures as values, kept as they happened (the errno of the call
// that failed and where it worked, or a failure no errno names) up to where
// they are shown; there the Spanish text is made.
#include <string>

// Where the failing call worked: a missing file (ENOENT) is named by it.
enum class FaseCopia {
    origen,
    destino,
    nombrar,   // a new file gets its name
    reemplazar // a replacement is renamed over its file
};

// Failures that no errno names.
enum class FalloPropio {
    ninguno,
    enlaceEnDestino,
    origenCambiado,
    carpetaDeOrigenCambiada, // another folder than the scan saw at its path
    noEsArchivoComun,
    destinoNoComun,
    saleDelDestino,
    destinoInmutable,  // chattr +i, with the EPERM it caused
    destinoSoloAgregar, // chattr +a, with the EPERM it caused
    nombreNoAdmitido,   // the destination refuses the name (FAT, exFAT, NTFS)
    nombreDemasiadoLargo,
    gemeloDeMayusculas, // a destination that ignores case gave the name to another file of this copy
    faltaLaCarpetaSuperior // the folder that would hold the destination is missing
};

struct ErrorCopia {
    int numero = 0; // 0 for a failure of ours
    FaseCopia fase = FaseCopia::destino;
    FalloPropio propio = FalloPropio::ninguno;

    // Descriptors or space ran out, which pending replacements may hold:
    // worth trying again once they are put in place.
    bool faltanRecursos() const;
    // The destination is gone (a drive pulled out, a share lost) or
    // read-only: no later file can be written either.
    bool terminaLaCopia() const;
    bool operator==(const ErrorCopia&) const = default;
};

constexpr ErrorCopia errorPropio(FalloPropio fallo)
{
    return {0, FaseCopia::destino, fallo};
}

// The Spanish text of the failure.
std::string motivoDe(const ErrorCopia& error);

// The one message of a copy that terminaLaCopia ended.
std::string motivoDelFinal(const ErrorCopia& error);

// The Spanish text for an errno; for codes without one, the system's own
// text in the user's language.
std::string textoDeError(int numero);
