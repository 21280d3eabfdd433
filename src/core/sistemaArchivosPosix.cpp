#include "sistemaArchivos.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace {

constexpr unsigned camposStatx = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_INO;
constexpr int banderasCarpeta = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

std::optional<EstadoEntrada> examinarEn(int carpeta, const char* ruta, int& error)
{
    struct statx datos {};
    if (statx(carpeta, ruta, AT_STATX_SYNC_AS_STAT, camposStatx, &datos) != 0) {
        error = errno;
        return std::nullopt;
    }
    EstadoEntrada estado;
    estado.esCarpeta = S_ISDIR(datos.stx_mode);
    estado.tamano = static_cast<std::int64_t>(datos.stx_size);
    estado.modificado = {datos.stx_mtime.tv_sec, static_cast<std::int32_t>(datos.stx_mtime.tv_nsec)};
    const auto& creado = (datos.stx_mask & STATX_BTIME) != 0 ? datos.stx_btime : datos.stx_ctime;
    estado.creado = {creado.tv_sec, static_cast<std::int32_t>(creado.tv_nsec)};
    estado.identidad = {makedev(datos.stx_dev_major, datos.stx_dev_minor), datos.stx_ino};
    return estado;
}

// Kernel pseudo file systems by their statfs type. devtmpfs reports the
// tmpfs type and cannot be told apart.
bool esTipoDelNucleo(std::uint32_t tipo)
{
    // Not in <linux/magic.h>: they are private to their kernel sources.
    constexpr std::uint32_t configfs = 0x62656570, fusectl = 0x65735543, mqueue = 0x19800202;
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

TipoListado tipoDe(unsigned char tipo)
{
    switch (tipo) {
    case DT_DIR: return TipoListado::carpeta;
    case DT_REG: return TipoListado::archivoComun;
    case DT_LNK: return TipoListado::enlace;
    case DT_UNKNOWN: return TipoListado::desconocido;
    default: return TipoListado::otro;
    }
}

// Reads the folder straight from its descriptor in large blocks.
class ListadoPosix final : public Listado {
public:
    explicit ListadoPosix(int descriptor) : descriptor_(descriptor) {}
    ~ListadoPosix() override { close(descriptor_); }
    ListadoPosix(const ListadoPosix&) = delete;
    ListadoPosix& operator=(const ListadoPosix&) = delete;

    static std::unique_ptr<Listado> desde(int descriptor, int& error)
    {
        if (descriptor < 0) {
            error = errno;
            return nullptr;
        }
        return std::make_unique<ListadoPosix>(descriptor);
    }

    Identidad identidad() override
    {
        if (!identidad_)
            identidad_ = identidadDe(descriptor_).value_or(Identidad{});
        return *identidad_;
    }

    bool siguiente(EntradaListado& entrada) override
    {
        if (posicion_ >= llenos_) {
            const ssize_t leidos = getdents64(descriptor_, bloque_.data(), bloque_.size());
            if (leidos <= 0) {
                error_ = leidos < 0 ? errno : 0;
                return false;
            }
            llenos_ = static_cast<std::size_t>(leidos);
            posicion_ = 0;
        }
        const auto* actual = reinterpret_cast<const dirent64*>(bloque_.data() + posicion_);
        posicion_ += actual->d_reclen;
        entrada.nombre = actual->d_name;
        entrada.tipo = tipoDe(actual->d_type);
        return true;
    }

    int error() const override { return error_; }

    std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) override
    {
        return examinarEn(descriptor_, nombre.c_str(), error);
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        return desde(openat(descriptor_, nombre.c_str(), banderasCarpeta), error);
    }

    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        return desde(openat(descriptor_, "..", banderasCarpeta | O_NOFOLLOW), error);
    }

    bool esSistemaDelNucleo() override
    {
        struct statfs datos {};
        return fstatfs(descriptor_, &datos) == 0 && esTipoDelNucleo(static_cast<std::uint32_t>(datos.f_type));
    }

private:
    int descriptor_;
    std::optional<Identidad> identidad_;
    int error_ = 0;
    alignas(dirent64) std::array<char, 32768> bloque_;
    std::size_t llenos_ = 0;
    std::size_t posicion_ = 0;
};

class SistemaArchivosPosix final : public SistemaArchivos {
public:
    std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) override
    {
        return ListadoPosix::desde(open(carpeta.c_str(), banderasCarpeta), error);
    }

    bool existeCarpeta(const std::string& ruta) override
    {
        const auto estado = examinar(ruta);
        return estado && estado->esCarpeta;
    }

    std::optional<EstadoEntrada> examinar(const std::string& ruta) override
    {
        if (ruta.empty())
            return std::nullopt;
        int error = 0;
        return examinarEn(AT_FDCWD, ruta.c_str(), error);
    }
};

} // namespace

SistemaArchivos& sistemaArchivosPosix()
{
    static SistemaArchivosPosix sistema;
    return sistema;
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
    return Identidad{datos.st_dev, datos.st_ino};
}
