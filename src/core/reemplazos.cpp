#include "reemplazos.h"

#include "atributosDeArchivo.h"
#include "motivos.h"
#include "nombresAdmitidos.h"
#include "sincronia.h"
#include "temporales.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t bytesPorGrupo = std::int64_t{128} << 20;

void quitarTemporal(const ArchivoPendiente& archivo)
{
    if (!archivo.temporal.empty())
        unlinkat(archivo.carpeta->numero(), archivo.temporal.c_str(), 0);
}

// Links the unnamed file by its descriptor where the kernel allows that
// (Linux 6.10 on, or with CAP_DAC_READ_SEARCH), else through /proc, whose
// path costs a lookup per file.
bool darNombre(int archivo, int carpeta, const std::string& nombre)
{
    static std::atomic<bool> porDescriptor = true;
    if (porDescriptor) {
        if (linkat(archivo, "", carpeta, nombre.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL)
            return false;
        porDescriptor = false;
    }
    const std::string propio = "/proc/self/fd/" + std::to_string(archivo);
    return linkat(AT_FDCWD, propio.c_str(), carpeta, nombre.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames a new file's temporary to its name, never over a file that
// appeared meanwhile (where the file system can tell).
bool nombrarSinReemplazar(int carpeta, const std::string& temporal, const std::string& nombre)
{
    if (renameat2(carpeta, temporal.c_str(), carpeta, nombre.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The look and the rename go together among the copies side by side:
    // two of them never both find a name free (case twins on exFAT).
    static std::mutex unoALaVez;
    const std::lock_guard cierre(unoALaVez);
    struct stat ocupado {};
    if (fstatat(carpeta, nombre.c_str(), &ocupado, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(carpeta, temporal.c_str(), carpeta, nombre.c_str()) == 0;
}

// Some file systems (fusefat) give a renamed file the time of the rename:
// the times it had before are put back.
void devolverTiempos(int archivo, const struct stat& antes)
{
    struct stat despues {};
    if (fstat(archivo, &despues) != 0
        || (despues.st_mtim.tv_sec == antes.st_mtim.tv_sec && despues.st_mtim.tv_nsec == antes.st_mtim.tv_nsec))
        return;
    const timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
    futimens(archivo, tiempos);
}

// Gives the file, its data on the storage, its final name.
std::optional<ErrorCopia> nombrar(const ArchivoPendiente& archivo)
{
    const int carpeta = archivo.carpeta->numero();
    if (archivo.temporal.empty()) {
        if (!darNombre(archivo.archivo.numero(), carpeta, archivo.nombre))
            return errorDelNombre(errorAlCambiar(errno, FaseCopia::nombrar, carpeta, archivo.nombre), archivo.nombre);
        return std::nullopt;
    }
    quitarMarca(archivo.archivo.numero());
    struct stat antes {};
    const bool conTiempos = fstat(archivo.archivo.numero(), &antes) == 0;
    if (archivo.reemplaza) {
        if (renameat(carpeta, archivo.temporal.c_str(), carpeta, archivo.nombre.c_str()) != 0)
            return errorDelNombre(errorAlCambiar(errno, FaseCopia::reemplazar, carpeta, archivo.nombre), archivo.nombre);
    } else if (!nombrarSinReemplazar(carpeta, archivo.temporal, archivo.nombre)) {
        return errorDelNombre(errorAlCambiar(errno, FaseCopia::nombrar, carpeta, archivo.nombre), archivo.nombre);
    }
    if (conTiempos)
        devolverTiempos(archivo.archivo.numero(), antes);
    return std::nullopt;
}

} // namespace

GrupoPorNombrar::~GrupoPorNombrar()
{
    for (const ArchivoPendiente& archivo : pendientes_)
        quitarTemporal(archivo);
}

void GrupoPorNombrar::agregar(ArchivoPendiente archivo)
{
    if (archivo.carpeta.get() != ultimaCarpeta_) {
        ultimaCarpeta_ = archivo.carpeta.get();
        struct stat datos {};
        ultimoDispositivo_ = fstat(archivo.carpeta->numero(), &datos) == 0 ? datos.st_dev : 0;
        if (!sistemas_.contains(ultimoDispositivo_))
            sistemas_.emplace(ultimoDispositivo_, Sistema{archivo.carpeta, sincroniaPorArchivo(archivo.carpeta->numero())});
    }
    bytes_ += archivo.bytes;
    dispositivos_.push_back(ultimoDispositivo_);
    pendientes_.push_back(std::move(archivo));
}

bool GrupoPorNombrar::lleno() const
{
    return pendientes_.size() >= archivosPorGrupo_ || bytes_ >= bytesPorGrupo;
}

std::map<std::uint64_t, ErrorCopia> GrupoPorNombrar::sincronizar(const std::map<std::uint64_t, Sistema>& sistemas)
{
    std::map<std::uint64_t, ErrorCopia> fallos;
    for (const auto& [dispositivo, sistema] : sistemas)
        if (!sistema.porArchivo && syncfs(sistema.carpeta->numero()) != 0)
            fallos.emplace(dispositivo, ErrorCopia{errno, FaseCopia::destino});
    return fallos;
}

void GrupoPorNombrar::contarNombrados(const std::map<std::uint64_t, Sistema>& sincronizados,
                                      const std::map<std::uint64_t, ErrorCopia>& fallos, const AlTerminar& alTerminar)
{
    for (const auto& [dispositivo, sistema] : sincronizados)
        nombresSinSincronizar_.erase(dispositivo);
    std::vector<std::pair<std::uint64_t, ArchivoPendiente>> nombrados = std::move(nombrados_);
    nombrados_.clear();
    for (auto& [dispositivo, archivo] : nombrados) {
        if (!sincronizados.contains(dispositivo)) {
            nombrados_.emplace_back(dispositivo, std::move(archivo));
            continue;
        }
        const auto fallo = fallos.find(dispositivo);
        alTerminar(archivo, fallo == fallos.end() ? std::nullopt : std::optional(fallo->second));
    }
}

void GrupoPorNombrar::confirmar(const AlTerminar& alTerminar, bool ultimo)
{
    // The group's data reaches the storage, and with it the names given
    // before on the same file systems.
    const std::map<std::uint64_t, ErrorCopia> fallos = sincronizar(sistemas_);
    contarNombrados(sistemas_, fallos, alTerminar);
    std::vector<std::optional<ErrorCopia>> errores(pendientes_.size());
    std::set<const Descriptor*> carpetasPorArchivo; // folders named into where each file is synced
    for (std::size_t i = 0; i < pendientes_.size(); ++i) {
        ArchivoPendiente& archivo = pendientes_[i];
        const auto fallo = fallos.find(dispositivos_[i]);
        // Data that did not surely reach the storage never gets a name.
        std::optional<ErrorCopia>& error = errores[i];
        if (fallo != fallos.end())
            error = fallo->second;
        else if (sistemas_[dispositivos_[i]].porArchivo && fsync(archivo.archivo.numero()) != 0)
            error = ErrorCopia{errno, FaseCopia::destino};
        if (!error)
            error = nombrar(archivo);
        if (error)
            quitarTemporal(archivo);
        else if (sistemas_[dispositivos_[i]].porArchivo)
            carpetasPorArchivo.insert(archivo.carpeta.get());
        else
            nombresSinSincronizar_.try_emplace(dispositivos_[i], sistemas_[dispositivos_[i]]);
        archivo.archivo.cerrar();
    }
    for (const Descriptor* carpeta : carpetasPorArchivo) {
        if (sincronizarCarpeta(carpeta->numero()))
            continue;
        const ErrorCopia fallo{errno, FaseCopia::destino};
        for (std::size_t i = 0; i < pendientes_.size(); ++i)
            if (pendientes_[i].carpeta.get() == carpeta && !errores[i])
                errores[i] = fallo;
    }
    std::vector<ArchivoPendiente> pendientes = std::move(pendientes_);
    std::vector<std::uint64_t> dispositivos = std::move(dispositivos_);
    const std::map<std::uint64_t, Sistema> sistemas = std::move(sistemas_);
    pendientes_.clear();
    dispositivos_.clear();
    sistemas_.clear();
    ultimaCarpeta_ = nullptr;
    bytes_ = 0;
    // A failure, or a name synced with its folder, is told now; the other
    // names wait for their sync.
    for (std::size_t i = 0; i < pendientes.size(); ++i) {
        if (errores[i] || sistemas.at(dispositivos[i]).porArchivo)
            alTerminar(pendientes[i], errores[i]);
        else
            nombrados_.emplace_back(dispositivos[i], std::move(pendientes[i]));
    }
    // The names too are on the storage before the copy says it is done.
    if (ultimo) {
        const std::map<std::uint64_t, Sistema> porSincronizar = nombresSinSincronizar_;
        contarNombrados(porSincronizar, sincronizar(porSincronizar), alTerminar);
    }
}
