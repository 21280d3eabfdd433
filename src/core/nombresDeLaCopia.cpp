/*
 * Finds case twins among the copy's relative paths by hashing them. anotar records the first exact
 * spelling for each case-folded hash and reports a different spelling. tieneGemelo asks the same
 * without recording. nombreEnLaCarpeta lists a folder to see whether it holds an exact name.
 */
#include "nombresDeLaCopia.h"

#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <functional>

namespace {

// Folds only ASCII letters, then returns the hash of the folded text.
std::uint64_t sinMayusculas(std::string_view texto)
{
    std::string plegado(texto);
    for (char& letra : plegado)
        if (letra >= 'A' && letra <= 'Z')
            letra = static_cast<char>(letra - 'A' + 'a');
    return std::hash<std::string>{}(plegado);
}

} // namespace

bool NombresDeLaCopia::anotar(std::string_view relativa)
{
    // Both hashes are computed before the lock is taken.
    const std::uint64_t plegado = sinMayusculas(relativa), exacto = std::hash<std::string_view>{}(relativa);
    const std::lock_guard cierre(mutex_);
    const auto [lugar, nuevo] = porPlegado_.try_emplace(plegado, exacto);
    // Example: "Foto.jpg" first gets a new slot and returns false; "foto.jpg" then shares the
    // folded hash with another exact hash and returns true; "Foto.jpg" again returns false.
    return !nuevo && lugar->second != exacto;
}

bool NombresDeLaCopia::tieneGemelo(std::string_view relativa) const
{
    const std::uint64_t plegado = sinMayusculas(relativa), exacto = std::hash<std::string_view>{}(relativa);
    const std::lock_guard cierre(mutex_);
    const auto lugar = porPlegado_.find(plegado);
    return lugar != porPlegado_.end() && lugar->second != exacto;
}

bool nombreEnLaCarpeta(int carpeta, const std::string& nombre)
{
    // A separate descriptor for "." lets closedir close only its own descriptor and read the
    // listing from its start.
    const int propia = openat(carpeta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listado = propia >= 0 ? fdopendir(propia) : nullptr;
    if (listado == nullptr) {
        if (propia >= 0)
            close(propia);
        return true; // unknown: the name is taken as it is
    }
    bool esta = false;
    // Reading stops at the first exact match.
    while (const dirent* entrada = esta ? nullptr : readdir(listado))
        esta = nombre == entrada->d_name;
    closedir(listado);
    return esta;
}
