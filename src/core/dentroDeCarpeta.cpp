/*
 * Answers contiene by walking up from a duplicate of the given descriptor through ".." until it
 * meets carpeta_, tope_, the root (where ".." gives the same identity again) or a folder already
 * settled in sabidas_. Every folder passed on the way is then stored with the walk's answer, so a
 * later walk through any of them stops there at once.
 */
#include "dentroDeCarpeta.h"

#include "descriptor.h"

#include <fcntl.h>

#include <vector>

bool DentroDeCarpeta::contiene(int descriptor)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> subida;
    Descriptor actual(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    std::optional<Identidad> anterior;
    bool dentro = false;
    while (actual.abierto()) {
        const auto identidad = identidadDe(actual.numero());
        if (!identidad)
            break;
        if (*identidad == carpeta_) {
            dentro = true;
            break;
        }
        if (identidad == anterior || identidad == tope_)
            break; // the root of the file system, or as far as the question goes
        if (const auto sabida = sabidas_.find({identidad->dispositivo, identidad->nodo}); sabida != sabidas_.end()) {
            dentro = sabida->second;
            break;
        }
        subida.emplace_back(identidad->dispositivo, identidad->nodo);
        anterior = identidad;
        // Moving the new descriptor in closes the current one; a failed open leaves it closed, the
        // loop ends and the answer stays false.
        actual = Descriptor(openat(actual.numero(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    for (const auto& clave : subida)
        sabidas_.emplace(clave, dentro);
    return dentro;
}
