#include "atributosDeArchivo.h"

#include "descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

namespace {

// The attribute of what is open at descriptor that forbids changing it.
FalloPropio atributoQueImpide(int descriptor)
{
    int banderas = 0;
    if (descriptor < 0 || ioctl(descriptor, FS_IOC_GETFLAGS, &banderas) != 0)
        return FalloPropio::ninguno;
    if ((banderas & FS_IMMUTABLE_FL) != 0)
        return FalloPropio::destinoInmutable;
    if ((banderas & FS_APPEND_FL) != 0)
        return FalloPropio::destinoSoloAgregar;
    return FalloPropio::ninguno;
}

} // namespace

ErrorCopia errorAlCambiar(int numero, FaseCopia fase, int carpeta, const std::string& nombre)
{
    if (numero != EPERM)
        return {numero, fase};
    // The file itself, then the folder that holds it: a marked folder
    // takes no new names nor renames.
    FalloPropio atributo = FalloPropio::ninguno;
    if (!nombre.empty()) {
        const Descriptor archivo(openat(carpeta, nombre.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        atributo = atributoQueImpide(archivo.numero());
    }
    if (atributo == FalloPropio::ninguno)
        atributo = atributoQueImpide(carpeta);
    if (atributo == FalloPropio::ninguno)
        return {numero, fase};
    return {numero, fase, atributo};
}
