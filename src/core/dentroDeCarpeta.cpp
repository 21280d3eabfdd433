#include "dentroDeCarpeta.h"

#include "descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

bool DentroDeCarpeta::contiene(int descriptor)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> subida;
    Descriptor actual(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    std::optional<Identidad> anterior;
    bool dentro = false;
    while (actual.abierto()) {
        struct stat datos {};
        if (fstat(actual.numero(), &datos) != 0)
            break;
        const Identidad identidad{datos.st_dev, datos.st_ino};
        if (identidad == carpeta_) {
            dentro = true;
            break;
        }
        if (identidad == anterior || identidad == tope_)
            break; // the root of the file system, or as far as the question goes
        if (const auto sabida = sabidas_.find({identidad.dispositivo, identidad.nodo}); sabida != sabidas_.end()) {
            dentro = sabida->second;
            break;
        }
        subida.emplace_back(identidad.dispositivo, identidad.nodo);
        anterior = identidad;
        actual = Descriptor(openat(actual.numero(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    for (const auto& clave : subida)
        sabidas_.emplace(clave, dentro);
    return dentro;
}
