/*
 * Every call takes the mutex, so a scan noting and a copy asking on different threads never touch
 * the map at once.
 */
#include "carpetasVistas.h"

void CarpetasVistas::anotar(std::string_view carpeta, const Identidad& identidad)
{
    const std::lock_guard cierre(mutex_);
    // A folder noted again keeps the newer identity.
    identidades_.insert_or_assign(std::string(carpeta), identidad);
}

std::optional<Identidad> CarpetasVistas::identidad(std::string_view carpeta) const
{
    const std::lock_guard cierre(mutex_);
    const auto hallada = identidades_.find(carpeta);
    return hallada == identidades_.end() ? std::nullopt : std::optional(hallada->second);
}

void CarpetasVistas::vaciar()
{
    const std::lock_guard cierre(mutex_);
    identidades_.clear();
}
