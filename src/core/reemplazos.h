#pragma once
// Replacements made durable in groups instead of one sync per file: the
// group's temporaries are written whole, then one sync per file system
// reaches the disk, then each temporary is renamed over its file. At every
// moment each destination file is its old or its new complete version.
#include "copiaPosix.h"
#include "politicaRecursos.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

class GrupoDeReemplazos {
public:
    // Groups that copy side by side share the descriptors the process may
    // open: each holds at most its part of them (politicaRecursos.h).
    explicit GrupoDeReemplazos(unsigned gruposALaVez = 1) : archivosPorGrupo_(temporalesPorGrupo(gruposALaVez)) {}
    // Temporaries never put in place are removed.
    ~GrupoDeReemplazos();
    GrupoDeReemplazos(const GrupoDeReemplazos&) = delete;
    GrupoDeReemplazos& operator=(const GrupoDeReemplazos&) = delete;

    void agregar(ReemplazoPendiente reemplazo);
    bool lleno() const;
    bool vacio() const { return pendientes_.empty(); }

    // Puts the group in place and tells each file's outcome (no error when
    // it is in place).
    void confirmar(
        const std::function<void(const ReemplazoPendiente&, const std::optional<ErrorCopia>& error)>& alTerminar);

private:
    const std::size_t archivosPorGrupo_;
    std::vector<ReemplazoPendiente> pendientes_;
    std::int64_t bytes_ = 0;
    // One folder of each file system the group writes to, for its sync.
    std::map<std::uint64_t, std::shared_ptr<Descriptor>> sistemas_;
    const Descriptor* ultimaCarpeta_ = nullptr;
};
