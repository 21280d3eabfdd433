#include "arbolDestino.h"

#include "motivos.h"
#include "nombresAdmitidos.h"
#include "rutas.h"
#include "temporales.h"

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int banderasCarpeta = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The one way a copy makes a folder: nombre in padre (AT_FDCWD: nombre is
// a path), with what the file-creation mask leaves of 0777; one already
// there is no failure. 0, or the errno; hecha says whether it was made now.
int hacerCarpeta(int padre, const char* nombre, bool& hecha)
{
    hecha = mkdirat(padre, nombre, 0777) == 0;
    return hecha || errno == EEXIST ? 0 : errno;
}

// Folder creation for the destination's own path: the destination is made
// where missing, never the folders above it, or a drive that is not
// connected would have its path made on the system's disk. Keeps the first
// failure for the message.
class SoloElDestino final : public Carpetas {
public:
    explicit SoloElDestino(const std::string& destino) : destino_(sinSeparadorFinal(destino)) {}
    bool existeCarpeta(const std::string& ruta) override { return sistemaArchivosPosix().existeCarpeta(ruta); }
    bool crearCarpeta(const std::string& ruta) override
    {
        // The destination's text may end in separators: the walk then
        // meets the destination without them first.
        const bool esElDestino = sinSeparadorFinal(ruta) == destino_;
        bool hecha = false;
        const int numero = esElDestino ? hacerCarpeta(AT_FDCWD, ruta.c_str(), hecha) : ENOENT;
        if (!fallo && numero != 0)
            fallo = esElDestino ? ErrorCopia{numero, FaseCopia::destino} : errorPropio(FalloPropio::faltaLaCarpetaSuperior);
        return numero == 0;
    }
    std::optional<ErrorCopia> fallo;

private:
    static std::string_view sinSeparadorFinal(std::string_view ruta)
    {
        while (ruta.size() > 1 && ruta.back() == separadorDe(estiloNativo))
            ruta.remove_suffix(1);
        return ruta;
    }
    const std::string_view destino_;
};

// The subfolder nombre of padre, made when missing and crear (creada says
// so), never through a link.
Descriptor abrirOCrear(int padre, const char* nombre, ErrorCopia& fallo, bool& creada, bool crear = true)
{
    creada = false;
    for (;; crear = false) {
        Descriptor carpeta(openat(padre, nombre, banderasCarpeta | O_NOFOLLOW));
        if (carpeta.abierto())
            return carpeta;
        const int error = errno;
        if (error == ENOENT && crear) {
            if (const int numero = hacerCarpeta(padre, nombre, creada); numero != 0) {
                fallo = errorDelNombre({numero, FaseCopia::destino}, nombre);
                return carpeta;
            }
            continue;
        }
        struct stat datos {};
        if ((error == ELOOP || error == ENOTDIR) && fstatat(padre, nombre, &datos, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(datos.st_mode))
            fallo = errorPropio(FalloPropio::enlaceEnDestino);
        else
            fallo = {error, FaseCopia::destino};
        return carpeta;
    }
}

} // namespace

void CarpetasLimpias::limpiarUnaVez(int carpeta, const Identidad& identidad, bool recienHecha)
{
    // Under the lock: another copy waits to write into the folder until its
    // cleaning is over.
    const std::lock_guard cierre(mutex_);
    if (limpiadas_.emplace(identidad.dispositivo, identidad.nodo).second && !recienHecha)
        quitarTemporalesViejos(carpeta);
}

std::unique_ptr<ArbolDestino> ArbolDestino::abrir(const std::string& ruta, ErrorCopia& fallo,
                                                  std::shared_ptr<CarpetasLimpias> limpias)
{
    Descriptor raiz(open(ruta.c_str(), banderasCarpeta));
    ErrorCopia error{errno, FaseCopia::destino};
    if (!raiz.abierto() && error.numero == ENOENT) {
        SoloElDestino carpetas(ruta);
        crearCarpetas(ruta, carpetas, estiloNativo);
        raiz = Descriptor(open(ruta.c_str(), banderasCarpeta));
        error = carpetas.fallo.value_or(ErrorCopia{errno, FaseCopia::destino});
    }
    const auto identidad = raiz.abierto() ? identidadDe(raiz.numero()) : std::nullopt;
    if (!identidad) {
        fallo = raiz.abierto() ? ErrorCopia{errno, FaseCopia::destino} : error;
        return nullptr;
    }
    if (!limpias)
        limpias = std::make_shared<CarpetasLimpias>();
    return std::make_unique<ArbolDestino>(std::move(raiz), *identidad, std::move(limpias));
}

std::unique_ptr<ArbolDestino> ArbolDestino::abrirParaMirar(const std::string& ruta, ErrorCopia& fallo)
{
    Descriptor raiz(open(ruta.c_str(), banderasCarpeta));
    const auto identidad = raiz.abierto() ? identidadDe(raiz.numero()) : std::nullopt;
    if (!identidad && errno != ENOENT) {
        fallo = {errno, FaseCopia::destino};
        return nullptr;
    }
    // A destination still to be made gets the names of the file system
    // it would be made on.
    std::string existente = ruta;
    Descriptor donde(open(existente.c_str(), O_PATH | O_CLOEXEC));
    while (!donde.abierto() && errno == ENOENT && !existente.empty()) {
        const std::string arriba = carpetaDeRuta(existente, estiloNativo);
        existente = arriba == existente ? std::string() : arriba;
        donde = Descriptor(open(existente.empty() ? "." : existente.c_str(), O_PATH | O_CLOEXEC));
    }
    auto arbol = std::make_unique<ArbolDestino>(std::move(raiz), identidad.value_or(Identidad{}), nullptr);
    arbol->soloMirar_ = true;
    if (donde.abierto())
        arbol->nombres_ = nombresDelDestino(donde.numero());
    return arbol;
}

std::shared_ptr<Descriptor> ArbolDestino::carpeta(std::string_view relativa, ErrorCopia& fallo)
{
    if (abierta_ && relativa == relativaAbierta_)
        return abierta_;
    abierta_.reset();
    Descriptor actual(raiz_.abierto() ? fcntl(raiz_.numero(), F_DUPFD_CLOEXEC, 0) : -1);
    bool creada = false; // the last folder was made now: no stale temporary can be in it
    // Only looking: from this part on, the copy would make every folder.
    bool porHacer = soloMirar_ && !raiz_.abierto();
    bool enElOrigen = false;
    std::size_t inicio = 0;
    while ((actual.abierto() || porHacer) && inicio < relativa.size() && !enElOrigen) {
        std::size_t fin = relativa.find('/', inicio);
        if (fin == std::string_view::npos)
            fin = relativa.size();
        const std::string nombre(relativa.substr(inicio, fin - inicio));
        inicio = fin + 1;
        if (nombre.empty() || nombre == ".")
            continue;
        if (nombre == "..") {
            fallo = errorPropio(FalloPropio::saleDelDestino);
            return nullptr;
        }
        if (!porHacer) {
            actual = abrirOCrear(actual.numero(), nombre.c_str(), fallo, creada, !soloMirar_);
            porHacer = soloMirar_ && !actual.abierto() && fallo == ErrorCopia{ENOENT, FaseCopia::destino};
            if (!actual.abierto() && !porHacer)
                return nullptr;
        }
        if (porHacer) {
            // Where the copy would make it, the name may be refused.
            if (!nombres_.rechaza(nombre))
                continue;
            fallo = errorPropio(FalloPropio::nombreNoAdmitido);
            return nullptr;
        }
        if (creada)
            hechas_.push_back({std::string(relativa.substr(0, fin)), Descriptor(fcntl(actual.numero(), F_DUPFD_CLOEXEC, 0))});
        if (!creada && evitadas_ != nullptr) {
            const auto identidad = identidadDe(actual.numero());
            enElOrigen = identidad && evitadas_->contains(*identidad);
        }
    }
    if (!actual.abierto() && !porHacer) {
        fallo = {errno, FaseCopia::destino};
        return nullptr;
    }
    const bool limpiar = limpiarTemporales_ && !soloMirar_ && !enElOrigen;
    if (const auto identidad = limpiar ? identidadDe(actual.numero()) : std::nullopt)
        limpias_->limpiarUnaVez(actual.numero(), *identidad, creada);
    relativaAbierta_ = relativa;
    abierta_ = std::make_shared<Descriptor>(std::move(actual));
    abiertaEsNueva_ = creada || porHacer;
    abiertaEnElOrigen_ = enElOrigen;
    return abierta_;
}
