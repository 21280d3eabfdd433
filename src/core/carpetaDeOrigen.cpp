#include "carpetaDeOrigen.h"

#include <fcntl.h>

#include <string_view>

LugarDeOrigen CarpetaDeOrigen::lugar(const std::string& ruta)
{
    const std::size_t barra = ruta.rfind('/');
    if (barra == std::string::npos)
        return {AT_FDCWD, ruta.c_str()};
    // A file right below the root has "/" as its folder.
    const std::string_view carpeta(ruta.data(), barra == 0 ? 1 : barra);
    if (carpeta != ruta_) {
        ruta_.assign(carpeta);
        abierta_ = Descriptor(open(ruta_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (const auto identidad = abierta_.abierto() ? identidadDe(abierta_.numero()) : std::nullopt)
            abiertas_.insert(*identidad);
    }
    if (!abierta_.abierto())
        return {AT_FDCWD, ruta.c_str()};
    return {abierta_.numero(), ruta.c_str() + barra + 1};
}
