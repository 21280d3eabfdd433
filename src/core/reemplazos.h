#pragma once
// Copies put under their names in groups instead of one sync per file: the
// group's files are written whole, then one sync per file system (a sync
// per file where that does not reach the storage) puts their data on it,
// then each new file gets its name and each replacement is renamed over its
// file. At every moment each destination file is absent, or its old or its
// new complete version, also after a power loss.
#include "copiaPosix.h"
#include "politicaRecursos.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

class GrupoPorNombrar {
public:
    // Groups that copy side by side share the descriptors the process may
    // open: each holds at most its part of them (politicaRecursos.h).
    explicit GrupoPorNombrar(unsigned gruposALaVez = 1) : archivosPorGrupo_(temporalesPorGrupo(gruposALaVez)) {}
    // Temporaries never put in place are removed.
    ~GrupoPorNombrar();
    GrupoPorNombrar(const GrupoPorNombrar&) = delete;
    GrupoPorNombrar& operator=(const GrupoPorNombrar&) = delete;

    void agregar(ArchivoPendiente archivo);
    bool lleno() const;
    bool vacio() const { return pendientes_.empty(); }

    using AlTerminar = std::function<void(const ArchivoPendiente&, const std::optional<ErrorCopia>& error)>;
    // Puts the group in place and tells each file's outcome (no error once
    // its name is on the storage). A name goes with the next sync of its
    // file system: the next group's, or, ultimo (the copy ends with this
    // group, full or empty), one more sync of every file system named into
    // since its last one. Files named earlier are told when their sync came.
    void confirmar(const AlTerminar& alTerminar, bool ultimo = false);

private:
    struct Sistema {
        std::shared_ptr<Descriptor> carpeta; // one of its folders the group writes to
        bool porArchivo = false;             // sincroniaPorArchivo
    };
    // Syncs each of the file systems: the failure of each one that failed,
    // by device.
    static std::map<std::uint64_t, ErrorCopia> sincronizar(const std::map<std::uint64_t, Sistema>& sistemas);
    // Tells the files named before whose file system was synced since.
    void contarNombrados(const std::map<std::uint64_t, Sistema>& sincronizados,
                         const std::map<std::uint64_t, ErrorCopia>& fallos, const AlTerminar& alTerminar);

    const std::size_t archivosPorGrupo_;
    std::vector<ArchivoPendiente> pendientes_;
    std::vector<std::uint64_t> dispositivos_; // of each pending file's folder
    std::int64_t bytes_ = 0;
    // The file systems the group writes to, by device.
    std::map<std::uint64_t, Sistema> sistemas_;
    // Files with their names given, waiting for a sync of their file
    // system, by device; and those file systems.
    std::vector<std::pair<std::uint64_t, ArchivoPendiente>> nombrados_;
    std::map<std::uint64_t, Sistema> nombresSinSincronizar_;
    const Descriptor* ultimaCarpeta_ = nullptr;
    std::uint64_t ultimoDispositivo_ = 0;
};
