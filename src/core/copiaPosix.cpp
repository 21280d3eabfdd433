#include "copiaPosix.h"

#include "rutas.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr std::size_t trozo = 1 << 20;

class Descriptor {
public:
    explicit Descriptor(int numero = -1) : numero_(numero) {}
    ~Descriptor()
    {
        if (numero_ >= 0)
            ::close(numero_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int numero() const { return numero_; }
    // Closes now, to see the error a delayed write may report.
    bool cerrar()
    {
        const int numero = numero_;
        numero_ = -1;
        return ::close(numero) == 0;
    }

private:
    int numero_;
};

ResultadoCopia fallo(int numero, FaseCopia fase)
{
    return {false, motivoDeError(numero, fase)};
}

// Copies bytes [desde, hasta) of the source to the same place of the copy.
bool copiarTramo(int entrada, int salida, off_t desde, off_t hasta, std::int64_t total, bool& usarCopyFileRange,
                 std::vector<char>& bufer, const ProgresoCopia& progreso)
{
    off_t posicion = desde;
    while (posicion < hasta) {
        const auto pedido = static_cast<std::size_t>(std::min<off_t>(hasta - posicion, trozo));
        ssize_t hechos = -1;
        if (usarCopyFileRange) {
            off_t lectura = posicion, escritura = posicion;
            hechos = copy_file_range(entrada, &lectura, salida, &escritura, pedido, 0);
            if (hechos < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                usarCopyFileRange = false;
                continue;
            }
        } else {
            if (bufer.empty())
                bufer.resize(trozo);
            hechos = pread(entrada, bufer.data(), pedido, posicion);
            for (ssize_t escritos = 0; hechos > 0 && escritos < hechos;) {
                const ssize_t ahora = pwrite(salida, bufer.data() + escritos, static_cast<std::size_t>(hechos - escritos),
                                             posicion + escritos);
                if (ahora < 0)
                    return false;
                escritos += ahora;
            }
        }
        if (hechos < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (hechos == 0)
            break; // the source became shorter meanwhile
        posicion += hechos;
        progreso(total, posicion);
    }
    return true;
}

// Copies the data of the source; a sparse source keeps its holes.
bool copiarContenido(int entrada, int salida, const struct stat& datos, const ProgresoCopia& progreso)
{
    const std::int64_t total = datos.st_size;
    bool usarCopyFileRange = true;
    std::vector<char> bufer;
    if (static_cast<std::int64_t>(datos.st_blocks) * 512 >= total) {
        if (!copiarTramo(entrada, salida, 0, total, total, usarCopyFileRange, bufer, progreso))
            return false;
        progreso(total, total);
        return true;
    }
    off_t posicion = 0;
    while (posicion < total) {
        off_t datosDesde = lseek(entrada, posicion, SEEK_DATA);
        if (datosDesde < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            datosDesde = posicion; // no hole support: copy everything
        }
        off_t hueco = lseek(entrada, datosDesde, SEEK_HOLE);
        if (hueco < 0)
            hueco = total;
        if (!copiarTramo(entrada, salida, datosDesde, std::min<off_t>(hueco, total), total, usarCopyFileRange, bufer,
                         progreso))
            return false;
        posicion = hueco;
    }
    if (ftruncate(salida, total) != 0)
        return false;
    progreso(total, total);
    return true;
}

// The process's file-creation mask, read once.
mode_t mascaraDeCreacion()
{
    static const mode_t mascara = [] {
        const mode_t actual = umask(0);
        umask(actual);
        return actual;
    }();
    return mascara;
}

// An unnamed file in the folder, linked under its name only when complete.
// -1 where the file system or a missing /proc (needed to link it) does not allow it.
int archivoSinNombre(const std::string& carpeta, mode_t modo)
{
    static const bool hayProc = access("/proc/self/fd", F_OK) == 0;
    return hayProc ? open(carpeta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modo) : -1;
}

bool darNombre(int descriptor, const std::string& destino)
{
    const std::string propio = "/proc/self/fd/" + std::to_string(descriptor);
    return linkat(AT_FDCWD, propio.c_str(), AT_FDCWD, destino.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

std::string motivoDeError(int numero, FaseCopia fase)
{
    switch (numero) {
    case ENOENT:
        return fase == FaseCopia::origen ? "No existe el archivo de origen" : "No existe la carpeta de destino";
    case EACCES:
    case EPERM: return "Permiso denegado";
    case ENOSPC: return "No queda espacio en el disco";
    case EDQUOT: return "Se superó la cuota de disco";
    case EFBIG: return "El archivo es demasiado grande para el destino";
    case EROFS: return "El destino es de solo lectura";
    case EISDIR: return "El destino es una carpeta";
    case ENOTDIR: return "Una parte de la ruta no es una carpeta";
    case ENAMETOOLONG: return "La ruta es demasiado larga";
    case EIO: return "Error de lectura o escritura en el disco";
    case ELOOP: return "Demasiados enlaces en la ruta";
    case EEXIST: return "Apareció otro archivo con ese nombre durante la copia";
    default: return "Error del sistema número " + std::to_string(numero);
    }
}

ResultadoCopia copiarArchivoPosix(const std::string& origen, const std::string& destino, const ProgresoCopia& progreso)
{
    // Opened without blocking, so a FIFO or device never stops the program.
    Descriptor entrada(open(origen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (entrada.numero() < 0)
        return fallo(errno, FaseCopia::origen);
    struct stat datos {};
    if (fstat(entrada.numero(), &datos) != 0)
        return fallo(errno, FaseCopia::origen);
    if (!S_ISREG(datos.st_mode))
        return {false, "No es un archivo común"};

    struct stat anterior {};
    const bool existia = stat(destino.c_str(), &anterior) == 0;
    if (existia && anterior.st_dev == datos.st_dev && anterior.st_ino == datos.st_ino)
        return {}; // the destination is the source itself: nothing to do
    if (existia && S_ISDIR(anterior.st_mode))
        return {false, "El destino es una carpeta"};

    const std::string carpeta = carpetaDeRuta(destino, EstiloRuta::posix);
    const std::string carpetaReal = carpeta.empty() ? std::string(".") : carpeta;
    const mode_t modo = datos.st_mode & 07777;
    // A new file is written unnamed and linked when complete; a file that is
    // replaced gets a temporary name and is renamed over the old one.
    std::string temporal;
    int numeroSalida = existia ? -1 : archivoSinNombre(carpetaReal, modo);
    if (numeroSalida < 0) {
        temporal = carpetaReal + "/.tarvelo-XXXXXX";
        numeroSalida = mkostemp(temporal.data(), O_CLOEXEC);
        if (numeroSalida < 0)
            return fallo(errno, FaseCopia::destino);
    }
    Descriptor salida(numeroSalida);

    const auto abandonar = [&](int numero) {
        if (!temporal.empty())
            unlink(temporal.c_str());
        return fallo(numero, FaseCopia::destino);
    };
    if (!copiarContenido(entrada.numero(), salida.numero(), datos, progreso))
        return abandonar(errno);
    const timespec tiempos[2] = {datos.st_atim, datos.st_mtim};
    const bool modoCompleto = temporal.empty() && (modo & mascaraDeCreacion()) == 0;
    if ((!modoCompleto && fchmod(salida.numero(), modo) != 0) || futimens(salida.numero(), tiempos) != 0)
        return abandonar(errno);
    if (temporal.empty()) {
        if (!darNombre(salida.numero(), destino))
            return abandonar(errno);
        if (!salida.cerrar())
            return fallo(errno, FaseCopia::destino);
        return {};
    }
    // Replacing a file: its new contents reach the disk before the name does.
    if (fsync(salida.numero()) != 0 || !salida.cerrar())
        return abandonar(errno);
    if (rename(temporal.c_str(), destino.c_str()) != 0)
        return abandonar(errno);
    return {};
}
