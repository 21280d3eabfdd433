#include "sistemaArchivos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned camposStatx = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_INO;

std::optional<EstadoEntrada> examinarEn(int carpeta, const char* ruta)
{
    struct statx datos {};
    if (statx(carpeta, ruta, AT_STATX_SYNC_AS_STAT, camposStatx, &datos) != 0)
        return std::nullopt;
    EstadoEntrada estado;
    estado.esCarpeta = S_ISDIR(datos.stx_mode);
    estado.tamano = static_cast<std::int64_t>(datos.stx_size);
    estado.modificado = {datos.stx_mtime.tv_sec, static_cast<std::int32_t>(datos.stx_mtime.tv_nsec)};
    const auto& creado = (datos.stx_mask & STATX_BTIME) != 0 ? datos.stx_btime : datos.stx_ctime;
    estado.creado = {creado.tv_sec, static_cast<std::int32_t>(creado.tv_nsec)};
    estado.identidad = {makedev(datos.stx_dev_major, datos.stx_dev_minor), datos.stx_ino};
    return estado;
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

class ListadoPosix final : public Listado {
public:
    ListadoPosix(DIR* carpeta, Identidad identidad) : carpeta_(carpeta), identidad_(identidad) {}
    ~ListadoPosix() override { closedir(carpeta_); }
    ListadoPosix(const ListadoPosix&) = delete;
    ListadoPosix& operator=(const ListadoPosix&) = delete;

    // Takes ownership of an open folder descriptor; nullptr (descriptor
    // closed) when it cannot be listed.
    static std::unique_ptr<Listado> desde(int descriptor)
    {
        if (descriptor < 0)
            return nullptr;
        struct stat datos {};
        if (fstat(descriptor, &datos) != 0) {
            close(descriptor);
            return nullptr;
        }
        DIR* carpeta = fdopendir(descriptor);
        if (carpeta == nullptr) {
            close(descriptor);
            return nullptr;
        }
        return std::make_unique<ListadoPosix>(carpeta, Identidad{datos.st_dev, datos.st_ino});
    }

    Identidad identidad() const override { return identidad_; }

    bool siguiente(EntradaListado& entrada) override
    {
        const dirent* actual = readdir(carpeta_);
        if (actual == nullptr)
            return false;
        entrada.nombre = actual->d_name;
        entrada.tipo = tipoDe(actual->d_type);
        return true;
    }

    std::optional<EstadoEntrada> examinar(std::string_view nombre) override
    {
        return examinarEn(dirfd(carpeta_), std::string(nombre).c_str());
    }

    std::unique_ptr<Listado> abrir(std::string_view nombre) override
    {
        return desde(openat(dirfd(carpeta_), std::string(nombre).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    }

private:
    DIR* carpeta_;
    Identidad identidad_;
};

class SistemaArchivosPosix final : public SistemaArchivos {
public:
    std::unique_ptr<Listado> listar(const std::string& carpeta) override
    {
        return ListadoPosix::desde(open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    }

    bool existeCarpeta(const std::string& ruta) override
    {
        const auto estado = examinar(ruta);
        return estado && estado->esCarpeta;
    }

    bool existeArchivo(const std::string& ruta) override
    {
        const auto estado = examinar(ruta);
        return estado && !estado->esCarpeta;
    }

    std::optional<EstadoEntrada> examinar(const std::string& ruta) override
    {
        if (ruta.empty())
            return std::nullopt;
        return examinarEn(AT_FDCWD, ruta.c_str());
    }
};

} // namespace

SistemaArchivos& sistemaArchivosPosix()
{
    static SistemaArchivosPosix sistema;
    return sistema;
}
