#include "carpetaDeOrigen.h"

#include "politicaRecursos.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>

namespace {

constexpr int banderasDeCamino = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens ruta from the folder desde (or the working folder, AT_FDCWD): a
// path the system would refuse as too long is opened part after part, each
// cut at a '/' and shorter than PATH_MAX, links followed as in the whole
// path. Not open, with errno set, where a part fails.
Descriptor abrirPorPartes(int desde, std::string_view ruta, int banderas)
{
    Descriptor parte;
    while (ruta.size() >= PATH_MAX) {
        const std::size_t corte = ruta.rfind('/', PATH_MAX - 1);
        if (corte == std::string_view::npos) {
            errno = ENAMETOOLONG;
            return Descriptor();
        }
        // An absolute path keeps its root in the first part.
        const std::string delante(ruta.substr(0, corte == 0 ? 1 : corte));
        parte = Descriptor(openat(parte.abierto() ? parte.numero() : desde, delante.c_str(), banderasDeCamino));
        if (!parte.abierto())
            return parte;
        ruta.remove_prefix(std::min(ruta.find_first_not_of('/', corte), ruta.size()));
    }
    const std::string resto = ruta.empty() ? std::string(".") : std::string(ruta);
    return Descriptor(openat(parte.abierto() ? parte.numero() : desde, resto.c_str(), banderas));
}

} // namespace

LugarDeOrigen CarpetaDeOrigen::lugar(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return {AT_FDCWD, ruta.c_str()};
    // A file right below the root has "/" as its folder.
    const std::string_view carpeta(ruta.data(), barra == 0 ? 1 : barra);
    if (carpeta != ruta_) {
        // Below the folder open now, the rest of the path is opened from it.
        const bool debajo = abierta_.abierto() && carpeta.size() > ruta_.size() && carpeta.starts_with(ruta_)
                            && carpeta[ruta_.size()] == '/';
        std::string_view desde = carpeta;
        if (debajo)
            desde = carpeta.substr(std::min(carpeta.find_first_not_of('/', ruta_.size()), carpeta.size()));
        Descriptor nueva = abrirPorPartes(debajo ? abierta_.numero() : AT_FDCWD, desde, banderasDeCamino);
        const int error = errno;
        ruta_.assign(carpeta);
        abierta_ = std::move(nueva);
        fallo_.reset();
        const auto identidad = abierta_.abierto() ? identidadDe(abierta_.numero()) : std::nullopt;
        if (!abierta_.abierto())
            fallo_ = ErrorCopia{error, FaseCopia::origen};
        else if (identidad && cambiada(carpeta, *identidad))
            fallo_ = errorPropio(FalloPropio::carpetaDeOrigenCambiada);
        else if (identidad)
            abiertas_.insert(*identidad);
    }
    if (!fallo_)
        return {abierta_.numero(), ruta.c_str() + barra + 1};
    const LugarDeOrigen sinLeer{-1, nullptr, fallo_};
    // Descriptors may be free again for the next file of the folder.
    if (faltanDescriptores(fallo_->numero))
        ruta_.clear();
    return sinLeer;
}

Descriptor CarpetaDeOrigen::abrir(const std::string& ruta, int banderas) const
{
    Descriptor carpeta = abrirPorPartes(AT_FDCWD, ruta, banderas);
    const auto identidad = carpeta.abierto() ? identidadDe(carpeta.numero()) : std::nullopt;
    return identidad && cambiada(ruta, *identidad) ? Descriptor() : std::move(carpeta);
}

bool CarpetaDeOrigen::cambiada(std::string_view ruta, const Identidad& identidad) const
{
    const auto vista = vistas_ ? vistas_->identidad(ruta) : std::nullopt;
    return vista && *vista != identidad;
}
