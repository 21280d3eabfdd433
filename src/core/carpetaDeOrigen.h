#pragma once
// The source files of a copy named relative to their open folder, so that
// examining and opening each one walks no path from the root again. The
// rows come folder by folder: the last folder stays open (O_PATH, which
// needs no read permission and follows links as the path would). A folder
// below the open one is opened from it, and a path longer than the system
// takes in one call is opened in parts, so whatever path the scan listed
// is copied. A folder that is another one than the scan saw at its path is
// not read.
#include "carpetasVistas.h"
#include "descriptor.h"
#include "motivos.h"
#include "sistemaArchivos.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

using IdentidadesDeCarpetas = std::unordered_set<Identidad, HashIdentidad>;

// Where a source file is found: a name inside an open folder, or the path
// from the working folder (AT_FDCWD) for a row without a folder; or why its
// folder is not read. The name is the end of the row's path text, valid
// while that text is.
struct LugarDeOrigen {
    int carpeta;
    const char* nombre;
    std::optional<ErrorCopia> fallo = std::nullopt;
};

class CarpetaDeOrigen {
public:
    // vistas: the folders of the rows as the scan saw them; without it, or
    // for a folder it does not hold, a folder is not compared.
    explicit CarpetaDeOrigen(const CarpetasVistas* vistas = nullptr) : vistas_(vistas) {}

    // Nothing is copied: the folder is opened only when it changes.
    LugarDeOrigen lugar(const std::string& ruta);

    // The source folder at ruta, opened with banderas; not open where it
    // cannot be, or is another one than the scan saw.
    Descriptor abrir(const std::string& ruta, int banderas) const;

    // The identity of every source folder opened so far, and of the source
    // folder itself once it is given: nothing may be written into them.
    const IdentidadesDeCarpetas& abiertas() const { return abiertas_; }
    void agregar(const Identidad& carpeta) { abiertas_.insert(carpeta); }

private:
    // Whether the open folder is another one than the scan saw at ruta.
    bool cambiada(std::string_view ruta, const Identidad& identidad) const;

    const CarpetasVistas* vistas_;
    std::string ruta_;
    Descriptor abierta_;
    std::optional<ErrorCopia> fallo_; // why the folder at ruta_ is not read
    IdentidadesDeCarpetas abiertas_;
};
