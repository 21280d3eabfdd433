#include "carpetaDeOrigen.h"

#include "rutas.h"

#include <fcntl.h>

LugarDeOrigen CarpetaDeOrigen::lugar(const std::string& ruta)
{
    std::string carpeta = carpetaDeRuta(ruta, estiloNativo);
    if (carpeta.empty())
        return {AT_FDCWD, ruta};
    if (carpeta != ruta_) {
        abierta_ = Descriptor(open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ruta_ = std::move(carpeta);
    }
    if (!abierta_.abierto())
        return {AT_FDCWD, ruta};
    const std::size_t inicioDelNombre = ruta.find_last_of('/') + 1;
    return {abierta_.numero(), ruta.substr(inicioDelNombre)};
}
