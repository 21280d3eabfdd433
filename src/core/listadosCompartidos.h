#pragma once
// Folder listings that one walk of a tree reads and another walk of the same
// tree takes instead of reading the folder again. The count beside the
// window's scan lists every folder some time before the scan gets there;
// reading a listing costs the system about a third of what examining its
// files does, so the scan takes the count's listings rather than read each
// folder twice. A listing is kept as the system gave it (its getdents64
// records, in the system's order), by the folder's identity, until it is
// taken, with the folder's status-change time then: a folder changed since
// (an entry added, removed or renamed), or another folder that got the
// same inode number, is read again. Past a bound of bytes held, no more
// listings are kept.
#include "sistemaArchivos.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class ListadosCompartidos {
public:
    explicit ListadosCompartidos(std::size_t maximoBytes = std::size_t{64} << 20) : maximoBytes_(maximoBytes) {}

    // The whole listing of a folder, read to its end without failure, and
    // the folder's status-change time when it was opened.
    void guardar(const Identidad& carpeta, Instante cambiada, std::string registros);
    // The folder's listing, once: nothing when none was kept or the folder
    // changed since.
    std::optional<std::string> tomar(const Identidad& carpeta, Instante cambiada);
    // Listings taken so far (for tests and measuring).
    std::size_t tomados() const;

private:
    mutable std::mutex mutex_;
    struct Listado {
        Instante cambiada;
        std::string registros;
    };
    std::unordered_map<Identidad, Listado, HashIdentidad> listados_;
    std::size_t bytes_ = 0;
    std::size_t tomados_ = 0;
    const std::size_t maximoBytes_;
};

// The machine's file system, whose walks of whole trees keep in listados
// every listing they read, for a walk of the same tree beside them (the
// count, which then reads ahead only once the disk keeps it waiting)...
std::unique_ptr<SistemaArchivos> sistemaQueGuardaListados(std::shared_ptr<ListadosCompartidos> listados);
// ...and the one whose walks take from there what they would read.
std::unique_ptr<SistemaArchivos> sistemaQueTomaListados(std::shared_ptr<ListadosCompartidos> listados);
