#pragma once
// The source files of a copy named relative to their open folder, so that
// examining and opening each one walks no path from the root again. The
// rows come folder by folder: the last folder stays open (O_PATH, which
// needs no read permission and follows links as the path would).
#include "descriptor.h"
#include "sistemaArchivos.h"

#include <string>
#include <unordered_set>

using IdentidadesDeCarpetas = std::unordered_set<Identidad, HashIdentidad>;

// Where a source file is found: a name inside an open folder, or the whole
// path from the working folder (AT_FDCWD) where its folder did not open,
// so the file's own examination fails with the path's real reason. The
// name is the end of the row's path text, valid while that text is.
struct LugarDeOrigen {
    int carpeta;
    const char* nombre;
};

class CarpetaDeOrigen {
public:
    // Nothing is copied: the folder is opened only when it changes.
    LugarDeOrigen lugar(const std::string& ruta);

    // The identity of every source folder opened so far, and of the source
    // folder itself once it is given: nothing may be written into them.
    const IdentidadesDeCarpetas& abiertas() const { return abiertas_; }
    void agregar(const Identidad& carpeta) { abiertas_.insert(carpeta); }

private:
    std::string ruta_;
    Descriptor abierta_;
    IdentidadesDeCarpetas abiertas_;
};
