#pragma once
// What reading a tree ahead of its walk is made of: a task per folder, the
// batches of entries each step of a task reads, and the pool that keeps
// batches to be filled again. The step (pasoDeLectura.h) fills a task's
// reading fields; the scheduler (planificadorDeLectura.h) owns its state.
#include "descriptor.h"
#include "politicaRecursos.h"
#include "sistemaArchivos.h"

#include <dirent.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Tarea;

// One step reads a folder's listing until this many bytes of entries are
// in (some 50 to 100 names) or the listing ends, and examines them. It is
// also the most the walk waits for at once.
inline constexpr std::size_t bytesPorPaso = 2048;
inline constexpr std::size_t capacidadLote = 2 * bytesPorPaso;

struct EntradaLeida {
    std::string_view nombre; // in the block of its lote
    TipoListado tipo = TipoListado::desconocido;
    std::optional<Examen> examen;
    std::shared_ptr<Tarea> subcarpeta; // a folder, to be opened and read ahead
};

// The entries one step read, with the listing's block that holds their names.
struct Lote {
    alignas(dirent64) std::array<char, capacidadLote> bloque;
    std::vector<EntradaLeida> entradas;
};

// Lotes are made and dropped once a step, some tens of thousands a walk,
// often by different threads: a few dropped ones are kept to be filled
// again, which spares the allocator and keeps their memory in the cache.
Lote* loteLibre();
void devolverLote(Lote* lote);

struct DevolverLote {
    void operator()(Lote* lote) const noexcept { devolverLote(lote); }
};
using LotePtr = std::unique_ptr<Lote, DevolverLote>;

// Where a task is; the scheduler changes it on the walk's thread alone. The
// diagram is at the top of planificadorDeLectura.cpp.
enum class EstadoTarea {
    sinAbrir,         // not opened, not queued: opened when the walk asks
    porAbrir,         // not opened, queued to be opened ahead
    porLeer,          // open, queued for its next step
    enPausa,          // open, not queued: read far enough ahead, or read only when the walk asks
    enCurso,          // a step is handed to a thread, runs (there or on the walk's), or waits to be published
    enCursoCancelada, // a step runs, and the walk will not take what it reads
    terminada,        // nothing more to read: the listing ended or failed, or never started
    cancelada,        // the walk will not take it: nothing more is done
};

// One folder of the walk, read step by step.
struct Tarea : std::enable_shared_from_this<Tarea> {
    // Set when it is made.
    std::vector<std::uint32_t> clave; // its place in the walk's order: entry numbers from the root down
    std::string nombre;               // its name in the folder that holds it
    std::uint64_t dispositivoContenedora = 0;
    bool soloAPedido = false; // read only when the walk asks

    // The step's: changed only by whoever runs the step (enCurso), read by
    // the walk only while no step runs.
    std::shared_ptr<Descriptor> contenedora; // until it is handed to the walk
    std::shared_ptr<Descriptor> descriptor;
    int errorAlAbrir = 0;
    Identidad identidad;
    Instante cambiada;      // its status-change time when it was opened
    bool delNucleo = false; // lies on a kernel pseudo file system: not read
    std::uint32_t leidas = 0;
    int errorListado = 0;
    // A listing another walk read, served from posicion on; and what this
    // walk read so far, when it keeps its listings (listadosCompartidos.h).
    struct {
        std::optional<std::string> tomado;
        std::size_t posicion = 0;
        std::string guardado;
    } compartido;

    // The scheduler's, on the walk's thread.
    EstadoTarea estado = EstadoTarea::sinAbrir;
    std::deque<LotePtr> lotes; // read, not yet taken by the walk
    Vale adelanto;             // opened ahead: one of the folders allowed open ahead

    bool abierta() const { return descriptor || errorAlAbrir != 0; }

    // A folder opened ahead closed again, as it was before it was opened.
    void cerrarSinEntregar()
    {
        errorAlAbrir = 0;
        identidad = {};
        cambiada = {};
        delNucleo = false;
        leidas = 0;
        errorListado = 0;
        compartido = {};
        descriptor.reset();
    }
};
