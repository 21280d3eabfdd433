/*
 * Keeps and hands out listings shared between two walks, all under one mutex. guardar stores a
 * listing by folder identity within the byte bound. tomar hands each listing out once and removes
 * it, and counts the misses that show the taking walk has caught up.
 */
#include "listadosCompartidos.h"

void ListadosCompartidos::guardar(const Identidad& carpeta, Instante cambiada, std::string registros)
{
    const std::lock_guard cierre(mutex_);
    // Once alcanzada, nothing more is kept. A listing that would pass the bound is dropped. For an
    // identity already held, try_emplace keeps the first listing and bytes_ does not grow.
    if (alcanzada_ || bytes_ + registros.size() > maximoBytes_)
        return;
    const std::size_t largo = registros.size();
    if (listados_.try_emplace(carpeta, Listado{cambiada, std::move(registros)}).second)
        bytes_ += largo;
}

std::optional<std::string> ListadosCompartidos::tomar(const Identidad& carpeta, Instante cambiada)
{
    const std::lock_guard cierre(mutex_);
    const auto encontrado = listados_.find(carpeta);
    if (encontrado == listados_.end()) {
        // The miss after faltasParaAlcanzar_ misses (the 513th with the default 512) sets
        // alcanzada and frees every listing held.
        if (!alcanzada_ && ++faltas_ > faltasParaAlcanzar_) {
            alcanzada_ = true;
            listados_.clear();
            bytes_ = 0;
        }
        return std::nullopt;
    }
    // The listing is removed before its time is compared, so a listing for a changed folder is let
    // go too.
    Listado listado = std::move(encontrado->second);
    listados_.erase(encontrado);
    bytes_ -= listado.registros.size();
    if (listado.cambiada.segundos != cambiada.segundos || listado.cambiada.nanos != cambiada.nanos)
        return std::nullopt;
    ++tomados_;
    return std::move(listado.registros);
}

std::size_t ListadosCompartidos::tomados() const
{
    const std::lock_guard cierre(mutex_);
    return tomados_;
}
