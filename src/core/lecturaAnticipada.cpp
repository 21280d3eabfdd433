#include "lecturaAnticipada.h"

#include "carpetaPosix.h"
#include "descriptor.h"
#include "listadosCompartidos.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One step of reading a folder reads its listing until this many bytes of
// entries are in (some 50 to 100 names) or the listing ends, and examines
// them. It is also the most the walk waits for at once.
constexpr std::size_t bytesPorPaso = 2048;
constexpr std::size_t capacidadLote = 2 * bytesPorPaso;
// Steps of one folder done ahead of the walk.
constexpr std::size_t lotesAdelantados = 4;
// Threads at most, when the disk keeps them waiting, and the surplus of
// waiting steps that adds one.
constexpr std::size_t maximoHilos = 16;
constexpr int esperasParaOtroHilo = 8;
constexpr unsigned pasosPorMedida = 4;
// How long the walk waits for a step before it yields.
constexpr std::chrono::milliseconds intervaloDeEspera{2};

struct Tarea;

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
class LotesLibres {
public:
    ~LotesLibres()
    {
        for (Lote* lote : libres_)
            delete lote;
    }
    Lote* tomar()
    {
        {
            const std::lock_guard cierre(mutex_);
            if (!libres_.empty()) {
                Lote* lote = libres_.back();
                libres_.pop_back();
                return lote;
            }
        }
        return new Lote;
    }
    void devolver(Lote* lote)
    {
        lote->entradas.clear(); // outside the lock: it may free tasks
        {
            const std::lock_guard cierre(mutex_);
            if (libres_.size() < guardados) {
                libres_.push_back(lote);
                return;
            }
        }
        delete lote;
    }

private:
    static constexpr std::size_t guardados = 64;
    std::mutex mutex_;
    std::vector<Lote*> libres_;
};

LotesLibres& lotesLibres()
{
    static LotesLibres libres;
    return libres;
}

struct DevolverLote {
    void operator()(Lote* lote) const noexcept { lotesLibres().devolver(lote); }
};
using LotePtr = std::unique_ptr<Lote, DevolverLote>;

// One folder of the walk, read step by step. The fields under "set by the
// steps" belong to whoever runs the step (enCurso); the rest, and the
// handing over of all, go under the lock of the Anticipo.
struct Tarea : std::enable_shared_from_this<Tarea> {
    std::vector<std::uint32_t> clave; // its place in the walk's order: entry numbers from the root down
    // Until it is opened: the folder that holds it and its name there.
    std::shared_ptr<Descriptor> contenedora;
    std::string nombre;
    std::uint64_t dispositivoContenedora = 0;

    // Set by the steps.
    bool abierta = false; // the opening was tried
    int errorAlAbrir = 0;
    std::shared_ptr<Descriptor> descriptor;
    Identidad identidad;
    Instante cambiada; // its status-change time when it was opened
    bool delNucleo = false; // known to lie on a kernel pseudo file system: not read
    std::uint32_t leidas = 0;
    // The listing another walk read (listadosCompartidos.h), served in
    // place of the folder's own from posicionCompartida on; looked for
    // before the first step reads anything.
    std::optional<std::string> compartido;
    std::size_t posicionCompartida = 0;
    std::string registros; // what was read so far, when the walk keeps its listings
    bool terminada = false; // nothing more to read
    int errorListado = 0;

    std::deque<LotePtr> lotes; // read, not yet taken by the walk
    bool enCurso = false;       // a step runs
    bool enCola = false;        // waits in porAbrir or porLeer
    bool leerAdelante = true;   // false: read only when the walk asks
    bool adelantada = false;    // opened ahead, counted against the descriptors allowed
    bool entregada = false;     // handed to the walk
    bool cancelada = false;     // the walk will not take it
};

struct PorClave {
    bool operator()(const Tarea* a, const Tarea* b) const
    {
        if (a->clave != b->clave)
            return a->clave < b->clave;
        return std::less<const Tarea*>{}(a, b);
    }
};

bool esPuntoOPuntoPunto(std::string_view nombre)
{
    return nombre == "." || nombre == "..";
}

// Opens the folder and learns what it is; false when it cannot be opened.
bool abrirCarpeta(Tarea& tarea, int contenedora, const char* nombre)
{
    tarea.abierta = true;
    const int numero = openat(contenedora, nombre, banderasCarpeta);
    if (numero < 0) {
        tarea.errorAlAbrir = errno;
        tarea.terminada = true;
        return false;
    }
    tarea.descriptor = std::make_shared<Descriptor>(numero);
    struct stat datos {};
    if (fstat(numero, &datos) == 0) {
        tarea.identidad = {datos.st_dev, datos.st_ino};
        tarea.cambiada = {datos.st_ctim.tv_sec, static_cast<std::int32_t>(datos.st_ctim.tv_nsec)};
    }
    // The file system type is asked only where the device changes.
    if (tarea.identidad.dispositivo != tarea.dispositivoContenedora && descriptorEnSistemaDelNucleo(numero)) {
        tarea.delNucleo = true;
        tarea.terminada = true;
    }
    return true;
}

std::shared_ptr<Tarea> subcarpetaDe(const Tarea& tarea, std::string_view nombre, std::uint32_t numero)
{
    auto sub = std::make_shared<Tarea>();
    sub->clave.reserve(tarea.clave.size() + 1);
    sub->clave = tarea.clave;
    sub->clave.push_back(numero);
    sub->contenedora = tarea.descriptor;
    sub->nombre = nombre;
    sub->dispositivoContenedora = tarea.identidad.dispositivo;
    return sub;
}

// Whole records of the shared listing, as many as fit, as getdents64 gives
// them; 0 at its end.
ssize_t leerCompartido(Tarea& tarea, char* destino, std::size_t capacidad)
{
    const std::string& registros = *tarea.compartido;
    std::size_t copiados = 0;
    while (tarea.posicionCompartida < registros.size()) {
        const auto* registro = reinterpret_cast<const dirent64*>(registros.data() + tarea.posicionCompartida);
        if (copiados + registro->d_reclen > capacidad)
            break;
        std::memcpy(destino + copiados, registro, registro->d_reclen);
        copiados += registro->d_reclen;
        tarea.posicionCompartida += registro->d_reclen;
    }
    return static_cast<ssize_t>(copiados);
}

// The listings of one walk shared with another (listadosCompartidos.h):
// taken from there, or kept there.
struct Compartidos {
    std::shared_ptr<ListadosCompartidos> tomar, guardar;
};

// One step: opens the folder when it is not open yet, then reads a block of
// its listing (or of the shared one, when there is one) and examines the
// entries that need it. Its folders become subtasks. Runs outside the lock,
// by whoever holds the task.
LotePtr avanzar(Tarea& tarea, bool examinarArchivos, const Compartidos& compartidos)
{
    if (!tarea.abierta && !abrirCarpeta(tarea, tarea.contenedora->numero(), tarea.nombre.c_str()))
        return nullptr;
    if (tarea.terminada)
        return nullptr;
    if (compartidos.tomar && tarea.leidas == 0)
        tarea.compartido = compartidos.tomar->tomar(tarea.identidad, tarea.cambiada);
    const int carpeta = tarea.descriptor->numero();
    LotePtr lote(lotesLibres().tomar());
    std::size_t llenos = 0;
    while (llenos < bytesPorPaso) {
        char* const destino = lote->bloque.data() + llenos;
        const ssize_t leidos = tarea.compartido ? leerCompartido(tarea, destino, capacidadLote - llenos)
                                                : getdents64(carpeta, destino, capacidadLote - llenos);
        if (leidos <= 0) {
            tarea.terminada = true;
            tarea.errorListado = leidos < 0 ? errno : 0;
            tarea.compartido.reset();
            if (compartidos.guardar && leidos == 0 && !tarea.registros.empty())
                compartidos.guardar->guardar(tarea.identidad, tarea.cambiada, std::move(tarea.registros));
            break;
        }
        if (compartidos.guardar)
            tarea.registros.append(destino, static_cast<std::size_t>(leidos));
        llenos += static_cast<std::size_t>(leidos);
    }
    for (std::size_t posicion = 0; posicion < llenos;) {
        const auto* actual = reinterpret_cast<const dirent64*>(lote->bloque.data() + posicion);
        posicion += actual->d_reclen;
        EntradaLeida& entrada = lote->entradas.emplace_back();
        entrada.nombre = actual->d_name;
        entrada.tipo = tipoDe(actual->d_type);
        const std::uint32_t numero = tarea.leidas++;
        if (esPuntoOPuntoPunto(entrada.nombre))
            continue;
        bool esCarpeta = entrada.tipo == TipoListado::carpeta;
        const bool comoArchivo = entrada.tipo == TipoListado::archivoComun || entrada.tipo == TipoListado::otro;
        if (!esCarpeta && (examinarArchivos || !comoArchivo)) {
            Examen& examen = entrada.examen.emplace();
            examen.estado = examinarEn(carpeta, actual->d_name, examen.error);
            esCarpeta = examen.estado && examen.estado->esCarpeta;
        }
        if (esCarpeta)
            entrada.subcarpeta = subcarpetaDe(tarea, entrada.nombre, numero);
    }
    if (lote->entradas.empty())
        return nullptr;
    return lote;
}

// The nice value of the threads that read ahead: below the walk's thread,
// which writes the rows or keeps the window live, so that it gets a
// processor at once when it needs one. On Linux each thread has its own.
int prioridadDebajoDeEste()
{
    errno = 0;
    const int actual = getpriority(PRIO_PROCESS, 0);
    return std::min(errno == 0 ? actual + 10 : 10, 19);
}

// The shared state of one walk: the tasks waiting, the threads, the lock.
class Anticipo {
public:
    Anticipo(LecturaDeArbol lectura, std::size_t maximoAdelantadas)
        : examinarArchivos_(lectura.examinarArchivos), alEsperar_(std::move(lectura.alEsperar)),
          compartidos_{std::move(lectura.tomarListados), std::move(lectura.guardarListados)},
          maximoAdelantadas_(maximoAdelantadas), prioridadDeHilos_(prioridadDebajoDeEste())
    {
    }

    ~Anticipo()
    {
        {
            const std::lock_guard cierre(mutex_);
            fin_ = true;
        }
        trabajo_.notify_all();
        for (std::thread& hilo : hilos_)
            hilo.join();
    }

    Anticipo(const Anticipo&) = delete;
    Anticipo& operator=(const Anticipo&) = delete;

    // Fewer threads, or none, when the system refuses them: the walk then
    // reads on its own.
    void iniciarHilos(unsigned cantidad)
    {
        const std::lock_guard cierre(mutex_);
        for (unsigned i = 0; i < cantidad; ++i)
            sumarHilo();
    }

    // Queues an open task of the walk to be read ahead.
    void leerAdelante(Tarea& tarea)
    {
        const std::lock_guard cierre(mutex_);
        reencolar(tarea);
    }

    // The next lote of the task, in place of the one the walk is done with;
    // false at the end of the listing, with its error.
    bool tomarLote(Tarea& tarea, LotePtr& lote, int& error)
    {
        std::vector<LotePtr> basura;
        std::unique_lock cierre(mutex_);
        if (lote)
            descartar(std::move(lote), basura);
        Espera espera;
        for (;;) {
            if (!tarea.lotes.empty()) {
                lote = std::move(tarea.lotes.front());
                tarea.lotes.pop_front();
                reencolar(tarea);
                return true;
            }
            // What the steps set is read only while no step runs.
            if (!tarea.enCurso && tarea.terminada) {
                error = tarea.errorListado;
                return false;
            }
            hacerOEsperar(tarea, cierre, basura, espera);
        }
    }

    // Hands a subfolder read ahead to the walk once it is open; false, with
    // the errno, when it could not be opened.
    bool entregar(Tarea& tarea, int& error)
    {
        std::vector<LotePtr> basura;
        std::unique_lock cierre(mutex_);
        tarea.entregada = true;
        liberarAdelanto(tarea);
        Espera espera;
        while (tarea.enCurso || !tarea.abierta)
            hacerOEsperar(tarea, cierre, basura, espera);
        error = tarea.errorAlAbrir;
        return error == 0;
    }

    // The walk is done with the folder: nothing of it or below it is read
    // any more.
    void soltar(Tarea& tarea, LotePtr lote)
    {
        std::vector<LotePtr> basura;
        const std::lock_guard cierre(mutex_);
        if (lote)
            descartar(std::move(lote), basura);
        cancelar(tarea, basura);
    }

private:
    // Since when the walk waits for a task, and when it last yielded.
    struct Espera {
        std::chrono::steady_clock::time_point desde = std::chrono::steady_clock::now();
    };

    // The walk needs the next step of the task: it runs it itself unless a
    // thread is already at it; then it runs another step meanwhile, as a wait
    // costs more than a step from memory, and yields every few milliseconds
    // while the thread at the task does not get a processor. Once steps wait
    // for the disk it waits instead, and yields as often: a step from the
    // disk would keep it from yielding for long.
    void hacerOEsperar(Tarea& tarea, std::unique_lock<std::mutex>& cierre, std::vector<LotePtr>& basura,
                       Espera& espera)
    {
        std::shared_ptr<Tarea> otra;
        if (!tarea.enCurso) {
            quitarDeCola(tarea);
            tarea.enCurso = true;
        } else if (!delDisco_ && hayTrabajo()) {
            otra = tomarTrabajo();
        } else {
            esperada_ = &tarea;
            const bool aTiempo = listo_.wait_for(cierre, intervaloDeEspera) == std::cv_status::no_timeout;
            esperada_ = nullptr;
            if (!aTiempo && alEsperar_) {
                cierre.unlock();
                alEsperar_();
                cierre.lock();
            }
            return;
        }
        Tarea& paso = otra ? *otra : tarea;
        cierre.unlock();
        auto [lote, espero] = avanzarMidiendo(paso);
        cierre.lock();
        publicar(paso, std::move(lote), espero, basura);
        if (otra && alEsperar_ && std::chrono::steady_clock::now() - espera.desde >= intervaloDeEspera) {
            cierre.unlock();
            alEsperar_();
            cierre.lock();
            espera.desde = std::chrono::steady_clock::now();
        }
    }

    void trabajar()
    {
        setpriority(PRIO_PROCESS, 0, prioridadDeHilos_);
        for (;;) {
            std::shared_ptr<Tarea> tarea;
            {
                std::unique_lock cierre(mutex_);
                trabajo_.wait(cierre, [this] { return fin_ || hayTrabajo(); });
                if (fin_)
                    return;
                tarea = tomarTrabajo();
            }
            auto [lote, espero] = avanzarMidiendo(*tarea);
            std::vector<LotePtr> basura;
            const std::lock_guard cierre(mutex_);
            publicar(*tarea, std::move(lote), espero, basura);
            // The task and the discarded lotes go after the lock: freeing
            // them may close descriptors.
        }
    }

    // A step, and whether it had to wait for the system (the disk) on the way.
    // Only one step in pasosPorMedida is measured: asking the system costs
    // two calls, as much as a small step's own reading.
    std::pair<LotePtr, std::optional<bool>> avanzarMidiendo(Tarea& tarea)
    {
        thread_local unsigned pasos = 0;
        if (++pasos % pasosPorMedida != 0)
            return {avanzar(tarea, examinarArchivos_, compartidos_), std::nullopt};
        const long antes = esperasDelHilo();
        auto lote = avanzar(tarea, examinarArchivos_, compartidos_);
        return {std::move(lote), esperasDelHilo() != antes};
    }

    static long esperasDelHilo()
    {
        rusage uso{};
        getrusage(RUSAGE_THREAD, &uso);
        return uso.ru_nvcsw;
    }

    // Steps that wait for the disk leave the processors idle: while most
    // steps wait, one more thread keeps one more read going, up to a bound.
    // A wait now and then (for a lock of the system) is no reason.
    void contarEspera(std::optional<bool> medido)
    {
        if (!medido)
            return;
        const bool espero = *medido;
        if (!espero) {
            esperasSeguidas_ -= esperasSeguidas_ > 0 ? 1 : 0;
        } else if (++esperasSeguidas_ == esperasParaOtroHilo) {
            esperasSeguidas_ = 0;
            delDisco_ = true;
            sumarHilo();
        }
    }

    // One more thread, up to a bound. The threads start with every signal
    // blocked, so that signals reach the walk's thread as before.
    void sumarHilo()
    {
        if (fin_ || hilos_.size() >= maximoHilos)
            return;
        sigset_t todas, antes;
        sigfillset(&todas);
        pthread_sigmask(SIG_BLOCK, &todas, &antes);
        try {
            hilos_.emplace_back([this] { trabajar(); });
        } catch (const std::system_error&) {
        }
        pthread_sigmask(SIG_SETMASK, &antes, nullptr);
    }

    bool hayTrabajo() const
    {
        return !porLeer_.empty() || (!porAbrir_.empty() && adelantadas_ < maximoAdelantadas_);
    }

    // The task first in the walk's order among those that can go on.
    std::shared_ptr<Tarea> tomarTrabajo()
    {
        Tarea* tarea = nullptr;
        if (!porLeer_.empty())
            tarea = *porLeer_.begin();
        if (!porAbrir_.empty() && adelantadas_ < maximoAdelantadas_
            && (!tarea || PorClave{}(*porAbrir_.begin(), tarea))) {
            tarea = *porAbrir_.begin();
            tarea->adelantada = true;
            ++adelantadas_;
        }
        quitarDeCola(*tarea);
        tarea->enCurso = true;
        return tarea->shared_from_this();
    }

    void publicar(Tarea& tarea, LotePtr lote, std::optional<bool> espero, std::vector<LotePtr>& basura)
    {
        contarEspera(espero);
        tarea.enCurso = false;
        tarea.contenedora.reset();
        if (lote && tarea.cancelada) {
            basura.push_back(std::move(lote));
        } else if (lote) {
            for (EntradaLeida& entrada : lote->entradas)
                if (entrada.subcarpeta)
                    encolar(*entrada.subcarpeta, porAbrir_);
            tarea.lotes.push_back(std::move(lote));
        }
        if (tarea.adelantada && tarea.abierta && tarea.errorAlAbrir != 0)
            liberarAdelanto(tarea);
        reencolar(tarea);
        if (esperada_ == &tarea)
            listo_.notify_one();
    }

    // Back in the queue if there is more to read ahead.
    void reencolar(Tarea& tarea)
    {
        if (!tarea.enCurso && !tarea.enCola && !tarea.terminada && !tarea.cancelada && tarea.leerAdelante
            && tarea.lotes.size() < lotesAdelantados)
            encolar(tarea, tarea.abierta ? porLeer_ : porAbrir_);
    }

    void encolar(Tarea& tarea, std::set<Tarea*, PorClave>& cola)
    {
        cola.insert(&tarea);
        tarea.enCola = true;
        trabajo_.notify_one();
    }

    void quitarDeCola(Tarea& tarea)
    {
        if (!tarea.enCola)
            return;
        (tarea.abierta ? porLeer_ : porAbrir_).erase(&tarea);
        tarea.enCola = false;
    }

    void liberarAdelanto(Tarea& tarea)
    {
        if (!tarea.adelantada)
            return;
        tarea.adelantada = false;
        --adelantadas_;
        trabajo_.notify_one();
    }

    // A lote the walk is done with: its subfolders not handed over are not
    // read any more.
    void descartar(LotePtr lote, std::vector<LotePtr>& basura)
    {
        for (EntradaLeida& entrada : lote->entradas)
            if (entrada.subcarpeta && !entrada.subcarpeta->entregada)
                cancelar(*entrada.subcarpeta, basura);
        basura.push_back(std::move(lote));
    }

    // The task and every task below it not handed to the walk. Their lotes
    // go to basura, which keeps the tasks alive until the lock is left.
    void cancelar(Tarea& raiz, std::vector<LotePtr>& basura)
    {
        std::vector<Tarea*> pila{&raiz};
        while (!pila.empty()) {
            Tarea& tarea = *pila.back();
            pila.pop_back();
            if (tarea.cancelada)
                continue;
            tarea.cancelada = true;
            quitarDeCola(tarea);
            liberarAdelanto(tarea);
            for (auto& lote : tarea.lotes) {
                for (EntradaLeida& entrada : lote->entradas)
                    if (entrada.subcarpeta && !entrada.subcarpeta->entregada)
                        pila.push_back(entrada.subcarpeta.get());
                basura.push_back(std::move(lote));
            }
            tarea.lotes.clear();
        }
    }

    const bool examinarArchivos_;
    const std::function<void()> alEsperar_;
    const Compartidos compartidos_;
    const std::size_t maximoAdelantadas_;
    const int prioridadDeHilos_;
    std::mutex mutex_;
    std::condition_variable trabajo_; // the threads wait for work
    std::condition_variable listo_;   // the walk waits for the task it needs
    const Tarea* esperada_ = nullptr;
    std::set<Tarea*, PorClave> porAbrir_, porLeer_;
    std::size_t adelantadas_ = 0;
    int esperasSeguidas_ = 0; // steps that waited, less those that did not
    bool delDisco_ = false;   // steps were seen waiting for the disk
    bool fin_ = false;
    std::vector<std::thread> hilos_;
};

// A folder of the walk as a listing: its entries come from the steps.
class ListadoAnticipado final : public Listado {
public:
    ListadoAnticipado(std::shared_ptr<Anticipo> anticipo, std::shared_ptr<Tarea> tarea)
        : anticipo_(std::move(anticipo)), tarea_(std::move(tarea))
    {
    }

    ~ListadoAnticipado() override { anticipo_->soltar(*tarea_, std::move(lote_)); }

    ListadoAnticipado(const ListadoAnticipado&) = delete;
    ListadoAnticipado& operator=(const ListadoAnticipado&) = delete;

    Identidad identidad() override { return tarea_->identidad; }

    bool siguiente(EntradaListado& entrada) override
    {
        ultima_ = nullptr;
        while (!lote_ || posicion_ == lote_->entradas.size()) {
            if (!anticipo_->tomarLote(*tarea_, lote_, error_))
                return false;
            posicion_ = 0;
        }
        ultima_ = &lote_->entradas[posicion_++];
        numeroUltima_ = numeroSiguiente_++;
        entrada.nombre = ultima_->nombre;
        entrada.tipo = ultima_->tipo;
        entrada.examen = ultima_->examen ? &*ultima_->examen : nullptr;
        return true;
    }

    int error() const override { return error_; }

    std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) override
    {
        return examinarEn(descriptor(), nombre.c_str(), error);
    }

    // The subfolder that was read ahead when it is the entry just given;
    // otherwise opened now.
    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        if (ultima_ && ultima_->subcarpeta && ultima_->nombre == nombre) {
            std::shared_ptr<Tarea> sub = std::move(ultima_->subcarpeta);
            if (anticipo_->entregar(*sub, error))
                return std::make_unique<ListadoAnticipado>(anticipo_, std::move(sub));
            // Opened ahead while descriptors ran short: tried again below.
            if (error != EMFILE && error != ENFILE)
                return nullptr;
        }
        auto sub = subcarpetaDe(*tarea_, nombre, numeroUltima_);
        sub->entregada = true;
        if (!abrirCarpeta(*sub, descriptor(), nombre.c_str())) {
            error = sub->errorAlAbrir;
            return nullptr;
        }
        sub->contenedora.reset();
        anticipo_->leerAdelante(*sub);
        return std::make_unique<ListadoAnticipado>(anticipo_, std::move(sub));
    }

    // Reopened on the way back up: read only if the walk asks.
    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        const int numero = openat(descriptor(), "..", banderasCarpeta | O_NOFOLLOW);
        if (numero < 0) {
            error = errno;
            return nullptr;
        }
        auto contenedora = std::make_shared<Tarea>();
        contenedora->clave.assign(tarea_->clave.begin(), tarea_->clave.end() - (tarea_->clave.empty() ? 0 : 1));
        contenedora->abierta = true;
        contenedora->descriptor = std::make_shared<Descriptor>(numero);
        contenedora->identidad = identidadDe(numero).value_or(Identidad{});
        contenedora->entregada = true;
        contenedora->leerAdelante = false;
        return std::make_unique<ListadoAnticipado>(anticipo_, std::move(contenedora));
    }

    bool esSistemaDelNucleo() override { return tarea_->delNucleo || descriptorEnSistemaDelNucleo(descriptor()); }

private:
    int descriptor() const { return tarea_->descriptor->numero(); }

    std::shared_ptr<Anticipo> anticipo_;
    std::shared_ptr<Tarea> tarea_;
    LotePtr lote_;
    std::size_t posicion_ = 0;
    EntradaLeida* ultima_ = nullptr; // the entry siguiente gave last
    std::uint32_t numeroUltima_ = 0;
    std::uint32_t numeroSiguiente_ = 0;
    int error_ = 0;
};

// Folders opened ahead at most: a quarter of the descriptors the process
// may open, so the walk's own listings always find room.
std::size_t maximoAdelantadas()
{
    std::size_t tope = 128;
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
        tope = std::min<std::size_t>(tope, limite.rlim_cur / 4);
    return std::max<std::size_t>(tope, 1);
}

} // namespace

unsigned hilosIniciales()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

std::unique_ptr<Listado> listarConAnticipo(const std::string& carpeta, const LecturaDeArbol& lectura, int& error,
                                           unsigned hilos)
{
    auto raiz = std::make_shared<Tarea>();
    raiz->entregada = true;
    raiz->dispositivoContenedora = ~std::uint64_t{0}; // the root is always asked its file system
    if (!abrirCarpeta(*raiz, AT_FDCWD, carpeta.c_str())) {
        error = raiz->errorAlAbrir;
        return nullptr;
    }
    auto anticipo = std::make_shared<Anticipo>(lectura, maximoAdelantadas());
    if (!raiz->delNucleo) {
        anticipo->iniciarHilos(hilos);
        anticipo->leerAdelante(*raiz);
    }
    return std::make_unique<ListadoAnticipado>(std::move(anticipo), std::move(raiz));
}
