#include "sistemaArchivos.h"

#include "copiaPosix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>

namespace {

constexpr unsigned camposStatx = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_INO;
constexpr int banderasCarpeta = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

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

// Reads the folder straight from its descriptor in large blocks.
class ListadoPosix final : public Listado {
public:
    explicit ListadoPosix(int descriptor) : descriptor_(descriptor) {}
    ~ListadoPosix() override { close(descriptor_); }
    ListadoPosix(const ListadoPosix&) = delete;
    ListadoPosix& operator=(const ListadoPosix&) = delete;

    static std::unique_ptr<Listado> desde(int descriptor)
    {
        if (descriptor < 0)
            return nullptr;
        return std::make_unique<ListadoPosix>(descriptor);
    }

    Identidad identidad() override
    {
        if (!identidad_) {
            struct stat datos {};
            identidad_ = fstat(descriptor_, &datos) == 0 ? Identidad{datos.st_dev, datos.st_ino} : Identidad{};
        }
        return *identidad_;
    }

    bool siguiente(EntradaListado& entrada) override
    {
        if (posicion_ >= llenos_) {
            const ssize_t leidos = getdents64(descriptor_, bloque_.data(), bloque_.size());
            if (leidos <= 0)
                return false;
            llenos_ = static_cast<std::size_t>(leidos);
            posicion_ = 0;
        }
        const auto* actual = reinterpret_cast<const dirent64*>(bloque_.data() + posicion_);
        posicion_ += actual->d_reclen;
        entrada.nombre = actual->d_name;
        entrada.tipo = tipoDe(actual->d_type);
        return true;
    }

    std::optional<EstadoEntrada> examinar(const std::string& nombre) override
    {
        return examinarEn(descriptor_, nombre.c_str());
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre) override
    {
        return desde(openat(descriptor_, nombre.c_str(), banderasCarpeta));
    }

private:
    int descriptor_;
    std::optional<Identidad> identidad_;
    alignas(dirent64) std::array<char, 32768> bloque_;
    std::size_t llenos_ = 0;
    std::size_t posicion_ = 0;
};

class SistemaArchivosPosix final : public SistemaArchivos {
public:
    std::unique_ptr<Listado> listar(const std::string& carpeta) override
    {
        return ListadoPosix::desde(open(carpeta.c_str(), banderasCarpeta));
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
        return examinarEn(AT_FDCWD, ruta.c_str());
    }

    bool crearCarpeta(const std::string& ruta) override
    {
        return mkdir(ruta.c_str(), 0777) == 0;
    }

    ResultadoCopia copiar(const std::string& origen, const std::string& destino, const ProgresoCopia& progreso) override
    {
        return copiarArchivoPosix(origen, destino, progreso);
    }
};

} // namespace

SistemaArchivos& sistemaArchivosPosix()
{
    static SistemaArchivosPosix sistema;
    return sistema;
}
