/*
 * Linux calls behind the scan's folder reading. They list a folder's records straight from
 * getdents64 into a fixed block, examine an entry with statx, give an entry's type, identify an
 * open descriptor, and tell kernel pseudo file systems apart by their statfs type. Only
 * RegistrosDeCarpeta keeps state between calls: how much of its block is filled and how far it has
 * been read.
 */
#include "carpetaPosix.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

// statx may not serve STATX_BTIME on every file system, so examinarEn checks the returned mask
// before using the birth time.
constexpr unsigned camposStatx = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_INO;

// Kernel pseudo file systems by their statfs type. devtmpfs reports the
// tmpfs type and cannot be told apart.
bool esTipoDelNucleo(std::uint32_t tipo)
{
    // Not in <linux/magic.h>: they are private to their kernel sources.
    constexpr std::uint32_t configfs = 0x62656570, fusectl = 0x65735543, mqueue = 0x19800202;
    // Only the types listed give true; any other is taken as an ordinary file system.
    switch (tipo) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case AUTOFS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case HUGETLBFS_MAGIC:
    case NSFS_MAGIC:
    case RDTGROUP_SUPER_MAGIC:
    case configfs:
    case fusectl:
    case mqueue: return true;
    default: return false;
    }
}

} // namespace

const dirent64* RegistrosDeCarpeta::siguiente()
{
    // A new block is read only once every record of the last one is used. A read of 0 bytes ends
    // the listing with error_ 0; a negative one keeps errno.
    if (posicion_ >= llenos_) {
        const ssize_t leidos = getdents64(carpeta_, bloque_.data(), bloque_.size());
        if (leidos <= 0) {
            error_ = leidos < 0 ? errno : 0;
            return nullptr;
        }
        llenos_ = static_cast<std::size_t>(leidos);
        posicion_ = 0;
    }
    // The record points into bloque_, which the next refill overwrites, so it is valid only until
    // the next call.
    return &registroEn(bloque_.data(), posicion_);
}

std::optional<EstadoEntrada> examinarEn(int carpeta, const char* nombre, int& error)
{
    struct statx datos {};
    // Without AT_SYMLINK_NOFOLLOW, statx follows a link to its target; error is set only when the
    // call fails.
    if (statx(carpeta, nombre, AT_STATX_SYNC_AS_STAT, camposStatx, &datos) != 0) {
        error = errno;
        return std::nullopt;
    }
    EstadoEntrada estado;
    estado.esCarpeta = S_ISDIR(datos.stx_mode);
    estado.tamano = static_cast<std::int64_t>(datos.stx_size);
    estado.modificado = {datos.stx_mtime.tv_sec, static_cast<std::int32_t>(datos.stx_mtime.tv_nsec)};
    // Where no birth time is given, the status-change time stands in as the creation stamp.
    const auto& creado = (datos.stx_mask & STATX_BTIME) != 0 ? datos.stx_btime : datos.stx_ctime;
    estado.creado = {creado.tv_sec, static_cast<std::int32_t>(creado.tv_nsec)};
    estado.identidad = {makedev(datos.stx_dev_major, datos.stx_dev_minor), datos.stx_ino};
    return estado;
}

TipoListado tipoDe(int carpeta, const dirent64& entrada)
{
    unsigned char tipo = entrada.d_type;
    struct stat datos {};
    // Asked only when d_type is DT_UNKNOWN, and without following links, so a link stays DT_LNK.
    // If fstatat fails, the type stays unknown.
    if (tipo == DT_UNKNOWN && fstatat(carpeta, entrada.d_name, &datos, AT_SYMLINK_NOFOLLOW) == 0)
        tipo = IFTODT(datos.st_mode);
    switch (tipo) {
    case DT_DIR: return TipoListado::carpeta;
    case DT_REG: return TipoListado::archivoComun;
    case DT_LNK: return TipoListado::enlace;
    case DT_UNKNOWN: return TipoListado::desconocido;
    // Sockets, pipes and device nodes fall here.
    default: return TipoListado::otro;
    }
}

bool descriptorEnSistemaDelNucleo(int carpeta)
{
    struct statfs datos {};
    // A failed fstatfs counts as no kernel file system.
    return fstatfs(carpeta, &datos) == 0 && esTipoDelNucleo(static_cast<std::uint32_t>(datos.f_type));
}

bool enSistemaDelNucleo(const std::string& ruta)
{
    struct statfs datos {};
    return statfs(ruta.c_str(), &datos) == 0 && esTipoDelNucleo(static_cast<std::uint32_t>(datos.f_type));
}

std::optional<Identidad> identidadDe(int descriptor)
{
    struct stat datos {};
    if (fstat(descriptor, &datos) != 0)
        return std::nullopt;
    return identidadDe(datos);
}
