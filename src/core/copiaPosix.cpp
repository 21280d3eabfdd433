#include "copiaPosix.h"

#include "atributosDeArchivo.h"
#include "atributosDeCopia.h"
#include "motivos.h"
#include "temporales.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr std::size_t trozo = 1 << 20;

enum class Avance { completo, fallido, corto, detenido };

// Copies byte ranges of the source to the same place of the copy, telling
// the progress after each chunk and asking whether to stop.
class Tramos {
public:
    Tramos(int entrada, int salida, std::int64_t total, const ProgresoCopia& progreso,
           const std::function<bool()>& detener)
        : entrada_(entrada), salida_(salida), total_(total), progreso_(progreso), detener_(detener)
    {
    }

    Avance copiar(off_t desde, off_t hasta)
    {
        off_t posicion = desde;
        while (posicion < hasta) {
            const auto pedido = static_cast<std::size_t>(std::min<off_t>(hasta - posicion, trozo));
            const ssize_t hechos = usarCopyFileRange_ ? porCopyFileRange(posicion, pedido) : porBufer(posicion, pedido);
            if (hechos < 0 && errno == EINTR) {
                if (detener_())
                    return Avance::detenido;
                continue;
            }
            if (hechos < 0)
                return Avance::fallido;
            if (hechos == 0)
                return Avance::corto; // the source became shorter meanwhile
            posicion += hechos;
            progreso_(total_, posicion);
            if (detener_())
                return Avance::detenido;
        }
        return Avance::completo;
    }

private:
    ssize_t porCopyFileRange(off_t posicion, std::size_t pedido)
    {
        off_t lectura = posicion, escritura = posicion;
        const ssize_t hechos = copy_file_range(entrada_, &lectura, salida_, &escritura, pedido, 0);
        if (hechos < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            usarCopyFileRange_ = false;
            return porBufer(posicion, pedido);
        }
        return hechos;
    }

    ssize_t porBufer(off_t posicion, std::size_t pedido)
    {
        if (bufer_.empty())
            bufer_.resize(trozo);
        const ssize_t hechos = pread(entrada_, bufer_.data(), pedido, posicion);
        for (ssize_t escritos = 0; hechos > 0 && escritos < hechos;) {
            const ssize_t ahora = pwrite(salida_, bufer_.data() + escritos, static_cast<std::size_t>(hechos - escritos),
                                         posicion + escritos);
            if (ahora < 0 && errno != EINTR)
                return -1;
            escritos += std::max<ssize_t>(ahora, 0);
        }
        return hechos;
    }

    int entrada_, salida_;
    std::int64_t total_;
    const ProgresoCopia& progreso_;
    const std::function<bool()>& detener_;
    bool usarCopyFileRange_ = true;
    std::vector<char> bufer_;
};

// Copies the data of the source; a sparse source keeps its holes.
Avance copiarContenido(int entrada, int salida, const struct stat& datos, const ProgresoCopia& progreso,
                       const std::function<bool()>& detener)
{
    const std::int64_t total = datos.st_size;
    Tramos tramos(entrada, salida, total, progreso, detener);
    if (static_cast<std::int64_t>(datos.st_blocks) * 512 < total) {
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
            const Avance avance = tramos.copiar(datosDesde, std::min<off_t>(hueco, total));
            if (avance != Avance::completo)
                return avance;
            posicion = hueco;
        }
        if (ftruncate(salida, total) != 0)
            return Avance::fallido;
    } else if (const Avance avance = tramos.copiar(0, total); avance != Avance::completo) {
        return avance;
    }
    progreso(total, total);
    return Avance::completo;
}

// The process's file-creation mask, read at start-up: reading it sets it to
// 0 for a moment, which must not happen while copies on other threads make
// folders and files.
const mode_t mascaraDeCreacion = [] {
    const mode_t actual = umask(0);
    umask(actual);
    return actual;
}();

// An unnamed file in the folder, linked under its name only when complete.
// Not open where the file system or a missing /proc (needed to link it)
// does not allow it.
Descriptor archivoSinNombre(int carpeta, mode_t modo)
{
    static const bool hayProc = access("/proc/self/fd", F_OK) == 0;
    return Descriptor(hayProc ? openat(carpeta, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, modo) : -1);
}

bool mismoMomento(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

ResultadoArchivo fallido(ErrorCopia error)
{
    return {ResultadoArchivo::Estado::fallido, error, 0, std::nullopt};
}

ResultadoArchivo falloDelSistema(int numero, FaseCopia fase)
{
    return fallido({numero, fase});
}

} // namespace

std::optional<ErrorCopia> examinarOrigen(const LugarDeOrigen& lugar, struct stat& datos)
{
    if (lugar.fallo)
        return lugar.fallo;
    if (fstatat(lugar.carpeta, lugar.nombre, &datos, 0) != 0)
        return ErrorCopia{errno, FaseCopia::origen};
    if (!S_ISREG(datos.st_mode))
        return errorPropio(FalloPropio::noEsArchivoComun);
    return std::nullopt;
}

EstadoDestino examinarDestino(int carpeta, const std::string& nombre)
{
    EstadoDestino estado;
    if (fstatat(carpeta, nombre.c_str(), &estado.datos, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            estado.tipo = EstadoDestino::Tipo::fallido;
            estado.error = {errno, FaseCopia::destino};
        }
        return estado;
    }
    estado.tipo = EstadoDestino::Tipo::fallido;
    if (S_ISLNK(estado.datos.st_mode))
        estado.error = errorPropio(FalloPropio::enlaceEnDestino);
    else if (S_ISDIR(estado.datos.st_mode))
        estado.error = {EISDIR, FaseCopia::destino};
    else if (!S_ISREG(estado.datos.st_mode))
        estado.error = errorPropio(FalloPropio::destinoNoComun);
    else
        estado.tipo = EstadoDestino::Tipo::archivo;
    return estado;
}

ResultadoArchivo copiarArchivoPosix(const std::string& origen, const LugarDeOrigen& lugar, const struct stat& examinado,
                                    const std::shared_ptr<Descriptor>& carpeta, const std::string& nombre,
                                    bool reemplaza, const ProgresoCopia& progreso,
                                    const std::function<bool()>& detener)
{
    Descriptor entrada(openat(lugar.carpeta, lugar.nombre, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!entrada.abierto())
        return falloDelSistema(errno, FaseCopia::origen);
    struct stat datos {};
    if (fstat(entrada.numero(), &datos) != 0)
        return falloDelSistema(errno, FaseCopia::origen);
    if (!S_ISREG(datos.st_mode))
        return fallido(errorPropio(FalloPropio::noEsArchivoComun));
    if (datos.st_dev != examinado.st_dev || datos.st_ino != examinado.st_ino)
        return fallido(errorPropio(FalloPropio::origenCambiado));

    const int enCarpeta = carpeta->numero();
    // A new file is written unnamed where the file system allows, and
    // linked by its group; a replacement gets a temporary name.
    std::string temporal;
    Descriptor salida = reemplaza ? Descriptor() : archivoSinNombre(enCarpeta, datos.st_mode & 0777);
    if (!salida.abierto()) {
        salida = crearTemporal(enCarpeta, temporal);
        if (!salida.abierto())
            return fallido(errorAlCambiar(errno, FaseCopia::destino, enCarpeta, {}));
    }
    const auto abandonar = [&](ResultadoArchivo resultado) {
        salida.cerrar();
        if (!temporal.empty())
            unlinkat(enCarpeta, temporal.c_str(), 0);
        return resultado;
    };
    const auto fallaSistema = [&](int numero, FaseCopia fase = FaseCopia::destino) {
        return abandonar(falloDelSistema(numero, fase));
    };

    switch (copiarContenido(entrada.numero(), salida.numero(), datos, progreso, detener)) {
    case Avance::completo: break;
    case Avance::fallido: return fallaSistema(errno);
    case Avance::corto: return abandonar(fallido(errorPropio(FalloPropio::origenCambiado)));
    case Avance::detenido: return abandonar({ResultadoArchivo::Estado::detenido, {}, 0, std::nullopt});
    }
    // A copy that does not match the source from start to end is torn.
    struct stat despues {};
    if (fstat(entrada.numero(), &despues) != 0)
        return fallaSistema(errno, FaseCopia::origen);
    if (despues.st_size != datos.st_size || !mismoMomento(despues.st_mtim, datos.st_mtim))
        return abandonar(fallido(errorPropio(FalloPropio::origenCambiado)));

    // The owner first: a change of owner takes the setuid bits away.
    const bool conDueno = copiarDueno(datos, salida.numero());
    const mode_t modo = modoDeCopia(datos, salida.numero());
    const bool modoYaPuesto = temporal.empty() && modo == (datos.st_mode & 0777) && (modo & mascaraDeCreacion) == 0;
    bool conModo = true;
    if (const int numero = modoYaPuesto ? 0 : ponerModo(salida.numero(), modo, conModo); numero != 0)
        return fallaSistema(numero);
    const timespec tiempos[2] = {datos.st_atim, datos.st_mtim};
    if (futimens(salida.numero(), tiempos) != 0)
        return fallaSistema(errno);
    // After the bits, which would change an access list's mask.
    const bool conAtributos = copiarAtributosExtendidos(entrada.numero(), salida.numero());

    // Closing a duplicate reports what a delayed write may have failed,
    // while the file stays open for its group.
    const int duplicado = dup(salida.numero());
    if (duplicado < 0 || close(duplicado) != 0)
        return fallaSistema(errno);
    const std::int64_t bytes = datos.st_size;
    return {ResultadoArchivo::Estado::pendiente, {}, bytes,
            ArchivoPendiente{origen, carpeta, temporal, nombre, std::move(salida), bytes, reemplaza},
            !conDueno || !conModo, !conAtributos};
}
