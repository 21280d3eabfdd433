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
// listings are kept. Once the scan keeps finding folders the count has not
// listed yet, it has caught up: from then on the count would only read
// every folder a second time, so it is told to stop (alcanzada) and its
// listings are let go.
#include "sistemaArchivos.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class ListadosCompartidos {
public:
    explicit ListadosCompartidos(std::size_t maximoBytes = std::size_t{64} << 20,
                                 std::size_t faltasParaAlcanzar = faltasAlEmpezar)
        : maximoBytes_(maximoBytes), faltasParaAlcanzar_(faltasParaAlcanzar)
    {
    }

    // The whole listing of a folder, read to its end without failure, and
    // the folder's status-change time when it was opened.
    void guardar(const Identidad& carpeta, Instante cambiada, std::string registros);
    // The folder's listing, once: nothing when none was kept or the folder
    // changed since.
    std::optional<std::string> tomar(const Identidad& carpeta, Instante cambiada);
    // Listings taken so far (for tests and measuring).
    std::size_t tomados() const;
    // The walk that takes listings found more folders not listed yet than
    // the start of the two walks explains: the one that keeps them is behind.
    bool alcanzada() const { return alcanzada_; }

    // Folders the scan's read-ahead asks for before the count got there,
    // as both walks start together: up to some 130 on the 200,000-file tree.
    static constexpr std::size_t faltasAlEmpezar = 512;

private:
    mutable std::mutex mutex_;
    struct Listado {
        Instante cambiada;
        std::string registros;
    };
    std::unordered_map<Identidad, Listado, HashIdentidad> listados_;
    std::size_t bytes_ = 0;
    std::size_t tomados_ = 0;
    std::size_t faltas_ = 0;
    std::atomic<bool> alcanzada_ = false;
    const std::size_t maximoBytes_;
    const std::size_t faltasParaAlcanzar_;
};

// The machine's file system, whose walks of whole trees keep in listados
// every listing they read, for a walk of the same tree beside them (the
// count, which then reads ahead only once the disk keeps it waiting)...
std::unique_ptr<SistemaArchivos> sistemaQueGuardaListados(std::shared_ptr<ListadosCompartidos> listados);
// ...and the one whose walks take from there what they would read.
std::unique_ptr<SistemaArchivos> sistemaQueTomaListados(std::shared_ptr<ListadosCompartidos> listados);
