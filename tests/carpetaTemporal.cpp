/*
 * Creates a unique test folder under TMPDIR (or /tmp when TMPDIR is unset or empty), builds nested
 * folders and files inside it, and deletes the whole tree in the destructor. The free helpers read
 * a file, set a path's times, and count the ".tarvelo-" entries in a folder.
 */
#include "carpetaTemporal.h"

#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <ftw.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// nftw callback: a nonzero result from remove stops the walk.
int borrar(const char* ruta, const struct stat*, int, FTW*)
{
    return remove(ruta);
}

} // namespace

CarpetaTemporal::CarpetaTemporal()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp rewrites the six X's inside the string itself, so plantilla must be a writable
    // buffer.
    std::string plantilla = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tarvelo-prueba-XXXXXX";
    if (mkdtemp(plantilla.data()) == nullptr)
        throw std::runtime_error("no se pudo crear la carpeta temporal");
    ruta_ = plantilla;
}

CarpetaTemporal::~CarpetaTemporal()
{
    // FTW_DEPTH visits a folder's contents before the folder itself, so remove finds it empty;
    // FTW_PHYS removes links themselves rather than their targets.
    nftw(ruta_.c_str(), borrar, 16, FTW_DEPTH | FTW_PHYS);
}

std::string CarpetaTemporal::carpeta(const std::string& relativa) const
{
    std::string ruta = ruta_;
    std::size_t inicio = 0;
    // Creates each prefix in turn: "a/b" makes ruta_/a, then ruta_/a/b; mkdir failing on an
    // existing folder is ignored. When fin is npos, fin - inicio wraps around, so substr takes the
    // rest of the string.
    while (inicio <= relativa.size()) {
        const std::size_t fin = relativa.find('/', inicio);
        ruta += "/" + relativa.substr(inicio, fin - inicio);
        mkdir(ruta.c_str(), 0755);
        if (fin == std::string::npos)
            break;
        inicio = fin + 1;
    }
    return ruta;
}

std::string CarpetaTemporal::escribir(const std::string& relativa, const std::string& contenido) const
{
    const std::size_t barra = relativa.rfind('/');
    if (barra != std::string::npos)
        carpeta(relativa.substr(0, barra));
    const std::string ruta = *this / relativa;
    const int archivo = open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A single write call: a short write counts as a failure.
    if (archivo < 0 || write(archivo, contenido.data(), contenido.size()) != static_cast<ssize_t>(contenido.size()))
        throw std::runtime_error("no se pudo escribir " + ruta);
    close(archivo);
    return ruta;
}

void fijarModificado(const std::string& ruta, Instante instante)
{
    // Both the access and modification times get the same instant; AT_SYMLINK_NOFOLLOW changes a
    // link's own times.
    const timespec tiempos[2] = {{instante.segundos, instante.nanos}, {instante.segundos, instante.nanos}};
    if (utimensat(AT_FDCWD, ruta.c_str(), tiempos, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("no se pudo fijar la fecha de " + ruta);
}

std::string leerContenido(const std::string& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    std::stringstream texto;
    texto << archivo.rdbuf();
    return texto.str();
}

std::size_t temporalesEn(const std::string& carpeta)
{
    std::size_t cantidad = 0;
    if (DIR* listado = opendir(carpeta.c_str())) {
        while (const dirent* entrada = readdir(listado))
            cantidad += std::string_view(entrada->d_name).starts_with(".tarvelo-") ? 1 : 0;
        closedir(listado);
    }
    return cantidad;
}
