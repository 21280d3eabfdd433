/*
 * Decides whether a name found in a destination folder is a case variant of a different name: only
 * when the name has ASCII letters, its file system is not found to tell case apart, the folder's
 * listing lacks that exact name, and a listed name equal to it but for ASCII case exists in the
 * source folder. It keeps the last folder examined with its device, the devices found to tell case
 * apart, and the last folder read with its names, so repeated questions about one folder read it
 * once.
 */
#include "gemelosDeMayusculas.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char sinMayuscula(char letra)
{
    return letra >= 'A' && letra <= 'Z' ? static_cast<char>(letra - 'A' + 'a') : letra;
}

bool mismoSinMayusculas(const std::string& uno, const std::string& otro)
{
    return uno.size() == otro.size()
           && std::equal(uno.begin(), uno.end(), otro.begin(), [](char a, char b) { return sinMayuscula(a) == sinMayuscula(b); });
}

// nombre with each ASCII letter in the other case.
std::string otroCaso(std::string nombre)
{
    for (char& letra : nombre)
        if (letra >= 'a' && letra <= 'z')
            letra = static_cast<char>(letra - 'a' + 'A');
        else if (letra >= 'A' && letra <= 'Z')
            letra = static_cast<char>(letra - 'A' + 'a');
    return nombre;
}

// The names of the open folder; false when it cannot be read.
bool leerNombres(int carpeta, std::unordered_set<std::string>& nombres)
{
    nombres.clear();
    // A separate descriptor of the same folder, since fdopendir takes over the one it is given and
    // closedir closes it; the caller's descriptor stays open.
    const int propia = openat(carpeta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listado = propia >= 0 ? fdopendir(propia) : nullptr;
    if (listado == nullptr) {
        if (propia >= 0)
            close(propia);
        return false;
    }
    while (const dirent* entrada = readdir(listado))
        nombres.emplace(entrada->d_name);
    closedir(listado);
    return true;
}

} // namespace

std::string sinMayusculas(std::string_view texto)
{
    std::string plegado(texto);
    std::transform(plegado.begin(), plegado.end(), plegado.begin(), sinMayuscula);
    return plegado;
}

bool GemelosDeMayusculas::nombreDeOtro(const std::shared_ptr<Descriptor>& carpeta, int carpetaDeOrigen,
                                       const std::string& nombre)
{
    // Cheapest checks first: a name with no letters has no other spelling, and a case-sensitive
    // file system or an exact listing settles it without searching.
    if (otroCaso(nombre) == nombre || distingue(carpeta, nombre) || guardaEseNombre(carpeta, nombre))
        return false;
    const auto guardado = std::find_if(nombres_.begin(), nombres_.end(),
                                       [&](const std::string& otro) { return mismoSinMayusculas(otro, nombre); });
    struct stat datos {};
    return guardado != nombres_.end()
           && fstatat(carpetaDeOrigen, guardado->c_str(), &datos, AT_SYMLINK_NOFOLLOW) == 0;
}

bool GemelosDeMayusculas::distingue(const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre)
{
    if (carpeta != vista_) {
        struct stat datos {};
        if (fstat(carpeta->numero(), &datos) != 0)
            return false;
        vista_ = carpeta;
        dispositivo_ = datos.st_dev;
    }
    // Only devices that tell case apart are remembered; one that folds case is probed again for
    // each name.
    if (distinguen_.contains(dispositivo_))
        return true;
    // nombre is there: its other spelling missing tells case apart.
    struct stat otro {};
    // Only ENOENT proves the other spelling absent; any other failure, or finding it, counts as
    // folding case.
    const bool distingue = fstatat(carpeta->numero(), otroCaso(nombre).c_str(), &otro, AT_SYMLINK_NOFOLLOW) != 0
                           && errno == ENOENT;
    if (distingue)
        distinguen_.insert(dispositivo_);
    return distingue;
}

bool GemelosDeMayusculas::guardaEseNombre(const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre)
{
    // A hit is trusted only when the name is listed; otherwise the folder is read again, as it may
    // have changed.
    if (leida_ == carpeta && nombres_.contains(nombre))
        return true;
    leida_ = carpeta;
    if (!leerNombres(carpeta->numero(), nombres_)) {
        // Forgetting the folder makes the next call read it again rather than trust an empty
        // listing.
        leida_.reset();
        return true; // unknown: the name is taken as it is
    }
    return nombres_.contains(nombre);
}
