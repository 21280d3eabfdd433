#pragma once
// How many threads and descriptors the work of a run takes, decided here
// alone, once per run, for the count, the scan and the copy; and the shares
// of them that walks running at once (the window's count and scan) take
// from, so that together they hold no more than one walk would.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

// The descriptors one copy holds at most while it copies a file: the
// destination and its folder being opened, the source folder and file, the
// copy and its duplicate, the source and copy of a folder's attributes.
inline constexpr std::size_t descriptoresPorCopia = 8;

struct PoliticaRecursos {
    // Threads that read a tree ahead of its walk at first: one per
    // processor keeps the system's path walks going on every processor
    // while the walk writes its rows.
    unsigned hilosDeLectura = 1;
    // Threads reading ahead at most, all walks together, as they are added
    // while the disk keeps the reads waiting.
    unsigned maximoHilosDeLectura = 16;
    // Folders opened ahead at most, all walks together: a quarter of the
    // descriptors the process may open, so the walks' own listings and the
    // copy always find room.
    std::size_t carpetasAdelantadas = 128;
    // Listings one walk keeps open at once, a quarter of the descriptors at
    // most; above the deepest ones a folder's remaining entries are kept in
    // memory and its listing closed.
    std::size_t listadosAbiertos = 32;
    // Files copied side by side where nobody watches: one per processor, a
    // few at most, as each holds descriptors and the disk is shared; no
    // more than a quarter of the descriptors hold (descriptoresPorCopia).
    unsigned copiasALaVez = 1;
    // Copies waiting for their names (new files and replacements) the
    // groups of a copy hold open, all groups together.
    std::size_t temporalesAbiertos = 256;
};

// Read from the machine (processors, the open-file limit) when a run (a
// walk, a copy) starts, so that a limit lowered meanwhile is kept to.
PoliticaRecursos politicaRecursos();

// Who reads a tree: the only walk of it; a walk that keeps its listings for
// another one beside it (the window's count); the walk that takes them.
enum class PapelDeLectura { unica, guardaListados, tomaListados };

// Threads a walk starts reading ahead with. The walk that keeps its
// listings reads ahead only once the disk keeps it waiting: from memory,
// reading each folder itself costs it least. The walk that takes them (the
// window's scan) has that one and its own walk, with the rows and paints,
// beside it, and leaves a processor to the rest of the system: it starts
// with three threads fewer (more threads slowed it on a busy machine).
unsigned hilosDeLecturaAlEmpezar(PapelDeLectura papel);

// Copies one group waiting for their names may hold open when that many groups
// copy side by side.
std::size_t temporalesPorGrupo(unsigned gruposALaVez);

// Below this limit of open files a copy does not start: one file copied and
// the scan beside it need that many at worst.
inline constexpr std::size_t descriptoresMinimos = 2 * descriptoresPorCopia;

// "el límite de archivos abiertos (N) no alcanza para copiar: hacen falta
// al menos M" when the process may open fewer than descriptoresMinimos;
// nothing when it may open enough.
std::optional<std::string> limiteDeArchivosEscaso();

// The errno says the process or the system has no descriptor left.
bool faltanDescriptores(int error);

// The wait of a file for a descriptor that other work of the process (the
// scan, the copies beside it) gives back. The one place where a copy
// handles running out of them: the file is tried again after each wait.
class EsperaDeDescriptor {
public:
    // Waits, longer each time, until a descriptor may be opened; false once
    // none came free for some seconds: the file fails.
    bool otraVez();

private:
    std::chrono::microseconds pausa_{100};
    std::chrono::microseconds esperado_{0};
};

class Cupo;

// One unit taken from a Cupo, given back when it is dropped.
class Vale {
public:
    Vale() = default;
    explicit Vale(Cupo* cupo) : cupo_(cupo) {}
    Vale(Vale&& otro) noexcept : cupo_(otro.cupo_) { otro.cupo_ = nullptr; }
    Vale& operator=(Vale&& otro) noexcept;
    Vale(const Vale&) = delete;
    Vale& operator=(const Vale&) = delete;
    ~Vale() { soltar(); }

    explicit operator bool() const { return cupo_ != nullptr; }
    void soltar();

private:
    Cupo* cupo_ = nullptr;
};

// A number of units that any thread takes and gives back.
class Cupo {
public:
    explicit Cupo(std::size_t maximo) : maximo_(maximo) {}
    // An empty vale when every unit is taken.
    Vale tomar();
    // Descriptors ran short below the maximum: from now on, at most half
    // of what is taken now (one at least).
    void reducir();
    void fijarMaximo(std::size_t maximo) { maximo_ = maximo; }
    bool hayLugar() const { return tomados_ < maximo_; }
    std::size_t tomados() const { return tomados_; }

private:
    friend class Vale;
    std::atomic<std::size_t> maximo_;
    std::atomic<std::size_t> tomados_{0};
};

// The shares of the walks running at once. The folders opened ahead take
// their maximum from the policy again as a walk starts.
Cupo& cupoHilosDeLectura();
Cupo& cupoCarpetasAdelantadas();
