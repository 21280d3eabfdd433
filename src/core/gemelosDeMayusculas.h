#pragma once
// Case twins: Foto.jpg and foto.jpg are one name on FAT and exFAT. The name
// belongs to the spelling the destination keeps, when the source holds that
// spelling too: the other twin is refused and never replaces it, whatever
// order the copies side by side meet them in. A spelling the source no
// longer holds is the old copy of a file renamed in case, and is replaced
// as usual.
#include "descriptor.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_set>

// The text with its ASCII letters in lower case: one name for FAT and exFAT.
std::string sinMayusculas(std::string_view texto);

class GemelosDeMayusculas {
public:
    // The destination folder, which finds a file at nombre, keeps that file
    // under another spelling (ASCII letters in other case) that the source
    // folder holds too.
    bool nombreDeOtro(const std::shared_ptr<Descriptor>& carpeta, int carpetaDeOrigen, const std::string& nombre);

private:
    // Whether the file system of the folder tells case apart, decided once
    // from nombre's other spellings where it can be.
    bool distingue(const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre);
    // The folder lists nombre (its names read again when nombre is not
    // among them: another copy may have just written it).
    bool guardaEseNombre(const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre);

    std::shared_ptr<Descriptor> leida_; // the folder whose names are held
    std::unordered_set<std::string> nombres_;
    std::shared_ptr<Descriptor> vista_; // the last folder asked about, on dispositivo_
    dev_t dispositivo_ = 0;
    std::set<dev_t> distinguen_; // file systems known to tell case apart
};
