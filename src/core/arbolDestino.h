#pragma once
// The destination folder and the folders below it. Below the destination
// nothing is followed: each folder is opened (and made when missing) from
// its parent's descriptor with O_NOFOLLOW, so a link planted inside the
// destination cannot lead a copy elsewhere. The destination itself may be a
// link: the user named it.
#include "carpetaDeOrigen.h"
#include "descriptor.h"
#include "motivos.h"
#include "nombresAdmitidos.h"
#include "sistemaArchivos.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The folders whose stale temporaries were removed, shared by the copies
// that write side by side into one destination: each folder is cleaned
// once, before any of them writes into it.
class CarpetasLimpias {
public:
    // Removes the stale temporaries of the open folder the first time it is
    // met; a folder made now (recienHecha) has none.
    void limpiarUnaVez(int carpeta, const Identidad& identidad, bool recienHecha);

private:
    std::mutex mutex_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> limpiadas_;
};

class ArbolDestino {
public:
    // Opens the destination folder, making it first where it is missing;
    // the folder that holds it must exist (FalloPropio::faltaLaCarpetaSuperior).
    // nullptr, with the failure in error, when it can be neither made nor
    // opened. Copies into the same destination at once share limpias.
    static std::unique_ptr<ArbolDestino> abrir(const std::string& ruta, ErrorCopia& error,
                                               std::shared_ptr<CarpetasLimpias> limpias = nullptr);

    // The destination as it stands, for a copy that only looks: nothing is
    // made or cleaned, and a missing folder (the destination itself too) is
    // given as one the copy would make (ultimaEsNueva), with no descriptor,
    // unless the destination refuses a name in it. nullptr, with the failure
    // in error, when the destination stands but cannot be opened.
    static std::unique_ptr<ArbolDestino> abrirParaMirar(const std::string& ruta, ErrorCopia& error);

    // Opened to look: the copy writes nothing.
    bool soloMira() const { return soloMirar_; }
    // The names the destination is known to refuse (for a tree opened to look).
    const NombresDelDestino& nombres() const { return nombres_; }

    ArbolDestino(Descriptor raiz, Identidad identidad, std::shared_ptr<CarpetasLimpias> limpias)
        : raiz_(std::move(raiz)), identidad_(identidad), limpias_(std::move(limpias))
    {
    }

    const Identidad& identidad() const { return identidad_; }

    int descriptor() const { return raiz_.numero(); }

    // Off where the destination and the source overlap: a file there named
    // like a temporary of ours may be a user's file being copied.
    void limpiarTemporales(bool limpiar) { limpiarTemporales_ = limpiar; }

    // The folder at relativa (names separated by '/'; "" is the destination
    // itself), made where missing, its stale temporaries removed the first
    // time. nullptr, with the failure in error, when a part of it is a link,
    // is no folder or cannot be made.
    std::shared_ptr<Descriptor> carpeta(std::string_view relativa, ErrorCopia& error);
    // The folder carpeta gave last was made by this copy: only what this
    // copy wrote can be in it.
    bool ultimaEsNueva() const { return abierta_ && abiertaEsNueva_; }

    // The folders carpeta made since the last call, outermost first, each
    // with its path below the destination, for the attributes of their
    // source folders.
    struct CarpetaHecha {
        std::string relativa;
        Descriptor carpeta;
    };
    std::vector<CarpetaHecha> tomarHechas() { return std::exchange(hechas_, {}); }

    // Folders of the source: a folder below the destination that is one of
    // them (by identity, whatever path, link or bind mount leads there)
    // stops carpeta, which gives it without going further or cleaning it.
    void evitar(const IdentidadesDeCarpetas* carpetasDelOrigen) { evitadas_ = carpetasDelOrigen; }
    // The folder carpeta gave last is, or lies below, a folder of the source.
    bool ultimaEnElOrigen() const { return abierta_ && abiertaEnElOrigen_; }

private:
    Descriptor raiz_;
    Identidad identidad_;
    // The last folder asked for: files come grouped by folder.
    std::string relativaAbierta_;
    std::shared_ptr<Descriptor> abierta_;
    bool abiertaEsNueva_ = false;
    bool abiertaEnElOrigen_ = false;
    std::vector<CarpetaHecha> hechas_;
    const IdentidadesDeCarpetas* evitadas_ = nullptr;
    std::shared_ptr<CarpetasLimpias> limpias_;
    bool limpiarTemporales_ = true;
    bool soloMirar_ = false;
    NombresDelDestino nombres_;
};
