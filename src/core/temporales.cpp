#include "temporales.h"

#include "carpetaPosix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <random>
#include <string>

namespace {

constexpr std::string_view prefijo = ".tarvelo-temporal-";
constexpr std::string_view letras = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t largoAzar = 12;
// The mark our temporaries carry where the file system keeps extended
// attributes: a user's own file that happens to have such a name lacks it.
constexpr const char* atributoDeMarca = "user.tarvelo";
constexpr std::string_view marca = "temporal";

bool llevaNuestraMarca(int archivo)
{
    char leida[16] = {};
    const ssize_t largo = fgetxattr(archivo, atributoDeMarca, leida, sizeof leida);
    if (largo < 0)
        return errno == ENOTSUP; // no extended attributes here: the name must do
    return std::string_view(leida, static_cast<std::size_t>(largo)) == marca;
}

std::string nombreAlAzar()
{
    thread_local std::mt19937_64 azar{std::random_device{}()};
    std::string nombre(prefijo);
    for (std::size_t i = 0; i < largoAzar; ++i)
        nombre += letras[azar() % letras.size()];
    return nombre;
}

} // namespace

bool esNombreTemporal(std::string_view nombre)
{
    return nombre.size() == prefijo.size() + largoAzar && nombre.starts_with(prefijo)
           && nombre.find_first_not_of(letras, prefijo.size()) == std::string_view::npos;
}

namespace {

// Where the file system makes unnamed files, the temporary is locked and
// marked before it gets its name: a kill at any moment leaves nothing, or a
// temporary the next run knows as ours. Not open where it cannot be made so.
Descriptor temporalMarcadoAntesDeNombrar(int carpeta, std::string& nombre)
{
    Descriptor archivo(openat(carpeta, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!archivo.abierto())
        return archivo;
    flock(archivo.numero(), LOCK_EX | LOCK_NB);
    fsetxattr(archivo.numero(), atributoDeMarca, marca.data(), marca.size(), 0);
    const std::string propio = "/proc/self/fd/" + std::to_string(archivo.numero());
    for (int intento = 0; intento < 100; ++intento) {
        nombre = nombreAlAzar();
        if (linkat(AT_FDCWD, propio.c_str(), carpeta, nombre.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return archivo;
        if (errno != EEXIST)
            break;
    }
    return Descriptor();
}

} // namespace

Descriptor crearTemporal(int carpeta, std::string& nombre)
{
    if (Descriptor archivo = temporalMarcadoAntesDeNombrar(carpeta, nombre); archivo.abierto())
        return archivo;
    for (int intento = 0; intento < 100; ++intento) {
        nombre = nombreAlAzar();
        Descriptor archivo(openat(carpeta, nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (archivo.abierto()) {
            flock(archivo.numero(), LOCK_EX | LOCK_NB);
            fsetxattr(archivo.numero(), atributoDeMarca, marca.data(), marca.size(), 0);
            return archivo;
        }
        if (errno != EEXIST)
            break;
    }
    return Descriptor();
}

void quitarMarca(int archivo)
{
    fremovexattr(archivo, atributoDeMarca);
}

void quitarTemporalesViejos(int carpeta)
{
    // A listing of its own, so the folder's descriptor keeps its place.
    const Descriptor propia(openat(carpeta, ".", banderasCarpeta));
    if (!propia.abierto())
        return;
    RegistrosDeCarpeta registros(propia.numero());
    while (const dirent64* entrada = registros.siguiente()) {
        if (!esNombreTemporal(entrada->d_name))
            continue;
        // Only a regular file is opened: opening anything else can have effects.
        struct stat datos {};
        if (fstatat(carpeta, entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(datos.st_mode))
            continue;
        const Descriptor archivo(openat(carpeta, entrada->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (archivo.abierto() && llevaNuestraMarca(archivo.numero()) && flock(archivo.numero(), LOCK_EX | LOCK_NB) == 0)
            unlinkat(carpeta, entrada->d_name, 0);
    }
}
