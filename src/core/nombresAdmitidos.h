#pragma once
// The true reason when the destination refuses a name. FAT, exFAT and NTFS
// (with windows_names) refuse : ? * " < > | \, control characters and a
// trailing dot or blank, and FAT through FUSE every name that is not ASCII,
// each driver with its own errno (EINVAL, ENOENT, EPERM, EILSEQ): for such
// a name that errno means the name, not the folder nor a permission.
#include "motivos.h"

#include <string_view>

// The names a destination is known to refuse before anything is written,
// told by its kind: FAT and exFAT (kernel drivers, and fusefat, which also
// refuses every name that is not ASCII). Where the kind does not tell
// (other FUSE drivers, shares), nothing is known beforehand.
struct NombresDelDestino {
    bool caracteresDeWindows = false; // : ? * " < > | \ and control characters
    bool soloAscii = false;
    bool ignoraMayusculas = false; // Foto.jpg and foto.jpg are one name

    // The destination refuses nombre.
    bool rechaza(std::string_view nombre) const;
};

// The rules of the file system that holds the open folder (or any file).
NombresDelDestino nombresDelDestino(int carpeta);

// The failure of a call that made or named nombre, told by its real cause.
ErrorCopia errorDelNombre(const ErrorCopia& error, std::string_view nombre);
