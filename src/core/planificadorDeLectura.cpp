// The life of a task (EstadoTarea), each change made by the walk:
//
//                  found by its folder's step          handed to the walk
//   sinAbrir ------------------------------> porAbrir      (sinAbrir, porAbrir,
//     ^  |                                      |          porLeer, enPausa:
//     |  |  the walk asks           handed to   |          the walk runs the
//     |  +------------------+  +--- a thread ---+          step itself)
//     |                     v  v
//     +--- descriptors ---- enCurso <------------ porLeer <----+
//          ran short          |   \                            |
//                             |    +--> enPausa -- more to ----+
//                             v          (enough read ahead,   read ahead
//                         terminada       or read only when
//                                         the walk asks)
//
//   enCurso: the step is handed to a thread (in encargos_), runs, or has
//   run and waits in hechos_ until the walk publishes it.
//   Given back while the walk waits for a descriptor (esperarDescriptor):
//   a step handed out and not started -> sinAbrir (not opened) or enPausa;
//   a folder opened ahead in porLeer, enPausa or terminada -> sinAbrir.
//   Dropped by the walk: enCurso -> enCursoCancelada -> (published) -> cancelada;
//   any other state -> cancelada.
//
// What the lock guards:
//
// | what                                    | who changes it                     |
// |-----------------------------------------|------------------------------------|
// | encargos_ (steps handed out)            | the walk pushes and takes back,    |
// |                                         | a thread takes the first           |
// | hechos_ (steps run)                     | a thread pushes, the walk empties  |
// | esperando_                              | the walk                           |
// | fin_                                    | the walk, at the end               |
// | everything else of the scheduler, every | not the lock: the walk alone       |
// | task's estado, lotes, adelanto          |                                    |
// | a task's reading fields (the step's)    | not the lock: the thread that took |
// |                                         | its step from encargos_ until it   |
// |                                         | pushes it to hechos_; else the walk|
//
// Who decides: the walk, always. Each time it comes to the scheduler it
// publishes the steps the threads ran (queues their subfolders, puts the
// tasks back), hands the threads the first queued tasks in its order, and
// takes what it needs next, running that step itself unless a thread is at
// it. The threads take the first step handed out, run it, hand it back.
#include "planificadorDeLectura.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <functional>

namespace {

// Lotes of one folder read ahead of the walk.
constexpr std::size_t lotesAdelantados = 4;
// Steps handed to the threads and not started, per thread: enough to keep
// them busy while the walk takes a lote's entries.
constexpr std::size_t encargosPorHilo = 2;
// How long the walk waits for a step before it yields.
constexpr std::chrono::milliseconds intervaloDeEspera{2};

[[maybe_unused]] bool cambioPermitido(EstadoTarea de, EstadoTarea a)
{
    using E = EstadoTarea;
    switch (a) {
    case E::porAbrir: return de == E::sinAbrir;
    case E::porLeer: return de == E::enPausa;
    case E::enCurso: return de == E::sinAbrir || de == E::porAbrir || de == E::porLeer || de == E::enPausa;
    case E::sinAbrir:
        return de == E::enCurso || de == E::porLeer || de == E::enPausa || de == E::terminada;
    case E::enPausa:
    case E::terminada:
    case E::enCursoCancelada: return de == E::enCurso;
    case E::cancelada: return de != E::enCurso && de != E::cancelada;
    }
    return false;
}

} // namespace

bool PlanificadorDeLectura::PorClave::operator()(const Tarea* a, const Tarea* b) const
{
    if (a->clave != b->clave)
        return a->clave < b->clave;
    return std::less<const Tarea*>{}(a, b);
}

bool PlanificadorDeLectura::entregar(Tarea& tarea, int& error)
{
    for (EsperaDeDescriptor espera;;) {
        ponerAlDia();
        liberarAdelanto(tarea);
        while (tarea.estado == EstadoTarea::enCurso || !tarea.abierta())
            hacerOEsperar(tarea);
        error = tarea.errorAlAbrir;
        if (!faltanDescriptores(error)) {
            tarea.contenedora.reset();
            noAbrirAdelante_ = false;
            repartir();
            return error == 0;
        }
        tarea.errorAlAbrir = 0;
        if (!esperarDescriptor(espera))
            return false;
    }
}

bool PlanificadorDeLectura::esperarDescriptor(EsperaDeDescriptor& espera)
{
    // None came free once: the limit is too small for the walk, and waiting
    // again at every folder would only make it slower.
    if (sinDescriptores_)
        return false;
    cupoAdelantadas_.reducir();
    noAbrirAdelante_ = true;
    retirarEncargos();
    devolverAdelantadas();
    sinDescriptores_ = !espera.otraVez();
    return !sinDescriptores_;
}

bool PlanificadorDeLectura::tomarLote(Tarea& tarea, LotePtr& lote, int& error)
{
    if (lote)
        descartar(std::move(lote));
    ponerAlDia();
    for (;;) {
        if (!tarea.lotes.empty()) {
            lote = std::move(tarea.lotes.front());
            tarea.lotes.pop_front();
            seguir(tarea);
            repartir();
            return true;
        }
        if (tarea.estado == EstadoTarea::terminada) {
            error = tarea.errorListado;
            return false;
        }
        hacerOEsperar(tarea);
    }
}

void PlanificadorDeLectura::soltar(Tarea& tarea, LotePtr lote)
{
    if (lote)
        descartar(std::move(lote));
    cancelar(tarea);
}

// The steps the threads ran, published; then the threads get more.
void PlanificadorDeLectura::ponerAlDia()
{
    {
        const std::lock_guard cierre(mutex_);
        recogidos_.swap(hechos_);
    }
    for (PasoHecho& hecho : recogidos_)
        publicar(*hecho.tarea, std::move(hecho.resultado), hecho.espero, true);
    recogidos_.clear();
    repartir();
}

// The first queued tasks in the walk's order, handed to the threads until
// each has a few steps waiting.
void PlanificadorDeLectura::repartir()
{
    const std::lock_guard cierre(mutex_);
    const std::size_t maximo = encargosPorHilo * hilos_.size();
    while (encargos_.size() < maximo) {
        std::shared_ptr<Tarea> tarea = tomarTrabajo();
        if (!tarea)
            return;
        encargos_.push_back(std::move(tarea));
        trabajo_.notify_one();
    }
}

// The task's step, when it is handed out and no thread has started it, is
// the walk's again; false when a thread runs it or has run it.
bool PlanificadorDeLectura::retirar(Tarea& tarea)
{
    const std::lock_guard cierre(mutex_);
    const auto encargo = std::find_if(encargos_.begin(), encargos_.end(),
                                      [&tarea](const std::shared_ptr<Tarea>& otra) { return otra.get() == &tarea; });
    if (encargo == encargos_.end())
        return false;
    encargos_.erase(encargo);
    return true;
}

// Every step handed out and not started, taken back: those that would open
// a folder are left to the walk, which opens it when it gets there.
void PlanificadorDeLectura::retirarEncargos()
{
    std::deque<std::shared_ptr<Tarea>> retirados;
    {
        const std::lock_guard cierre(mutex_);
        retirados.swap(encargos_);
    }
    for (const auto& tarea : retirados) {
        // Dropped by the walk meanwhile: it ends as a step run would have.
        if (tarea->estado == EstadoTarea::enCursoCancelada) {
            pasarA(*tarea, EstadoTarea::cancelada);
        } else if (tarea->descriptor) {
            pasarA(*tarea, EstadoTarea::enPausa);
            seguir(*tarea);
        } else {
            liberarAdelanto(*tarea);
            pasarA(*tarea, EstadoTarea::sinAbrir);
        }
    }
}

// The walk needs the next step of the task: it runs it itself unless a
// thread is already at it; then it runs another step meanwhile, as a wait
// costs more than a step from memory, and yields after it, in case the
// thread at the task does not get a processor. Once steps wait for the disk
// it waits instead, yielding every few milliseconds: a step from the disk
// would keep it from yielding for long.
void PlanificadorDeLectura::hacerOEsperar(Tarea& tarea)
{
    assert(tarea.estado != EstadoTarea::cancelada && tarea.estado != EstadoTarea::enCursoCancelada);
    std::shared_ptr<Tarea> otra;
    Tarea* paso = nullptr;
    if (tarea.estado != EstadoTarea::enCurso) {
        pasarA(tarea, EstadoTarea::enCurso);
        paso = &tarea;
    } else if (retirar(tarea)) {
        paso = &tarea;
    } else if (!delDisco_ && (otra = tomarTrabajo())) {
        paso = otra.get();
    }
    if (!paso) {
        esperarHechos();
        return;
    }
    auto [resultado, espero] = avanzarMidiendo(*paso);
    publicar(*paso, std::move(resultado), espero, otra != nullptr);
    if (otra)
        ceder();
    ponerAlDia();
}

// Until a thread hands a step back, yielding after intervaloDeEspera.
void PlanificadorDeLectura::esperarHechos()
{
    bool aTiempo = false;
    {
        std::unique_lock cierre(mutex_);
        esperando_ = true;
        aTiempo = listo_.wait_for(cierre, intervaloDeEspera, [this] { return !hechos_.empty(); });
        esperando_ = false;
    }
    if (!aTiempo)
        ceder();
    ponerAlDia();
}

void PlanificadorDeLectura::ceder()
{
    if (alEsperar_)
        alEsperar_();
}

// The task first in the walk's order among those that can go on, its step
// taken (enCurso); nullptr when none can.
std::shared_ptr<Tarea> PlanificadorDeLectura::tomarTrabajo()
{
    Tarea* tarea = porLeer_.empty() ? nullptr : *porLeer_.begin();
    if (!porAbrir_.empty() && (!tarea || PorClave{}(*porAbrir_.begin(), tarea)) && !noAbrirAdelante_) {
        if (Vale vale = cupoAdelantadas_.tomar()) {
            tarea = *porAbrir_.begin();
            tarea->adelanto = std::move(vale);
            adelantadas_.insert(tarea);
        }
    }
    if (!tarea)
        return nullptr;
    pasarA(*tarea, EstadoTarea::enCurso);
    return tarea->shared_from_this();
}

void PlanificadorDeLectura::publicar(Tarea& tarea, ResultadoPaso paso, std::optional<bool> espero, bool adelante)
{
    contarEspera(espero);
    if (tarea.estado == EstadoTarea::enCursoCancelada) {
        pasarA(tarea, EstadoTarea::cancelada);
        return;
    }
    if (paso.lote) {
        for (EntradaLeida& entrada : paso.lote->entradas)
            if (entrada.subcarpeta)
                pasarA(*entrada.subcarpeta, EstadoTarea::porAbrir);
        tarea.lotes.push_back(std::move(paso.lote));
    }
    if (!tarea.descriptor && faltanDescriptores(tarea.errorAlAbrir)) {
        // No descriptor to open it: fewer are opened ahead from now on. Opened
        // ahead, the walk opens this one itself when it gets there; opened for
        // the walk, the error tells entregar to wait for one.
        cupoAdelantadas_.reducir();
        liberarAdelanto(tarea);
        if (adelante)
            tarea.errorAlAbrir = 0;
        pasarA(tarea, EstadoTarea::sinAbrir);
    } else if (paso.fin) {
        if (!tarea.descriptor)
            liberarAdelanto(tarea);
        pasarA(tarea, EstadoTarea::terminada);
    } else {
        pasarA(tarea, EstadoTarea::enPausa);
        seguir(tarea);
    }
}

// Every change of state; the queues hold exactly the tasks in their state.
void PlanificadorDeLectura::pasarA(Tarea& tarea, EstadoTarea estado)
{
    assert(cambioPermitido(tarea.estado, estado));
    if (tarea.estado == EstadoTarea::porAbrir)
        porAbrir_.erase(&tarea);
    else if (tarea.estado == EstadoTarea::porLeer)
        porLeer_.erase(&tarea);
    tarea.estado = estado;
    if (estado == EstadoTarea::porAbrir)
        porAbrir_.insert(&tarea);
    else if (estado == EstadoTarea::porLeer)
        porLeer_.insert(&tarea);
}

// Back in the queue if there is more to read ahead.
void PlanificadorDeLectura::seguir(Tarea& tarea)
{
    if (tarea.estado == EstadoTarea::enPausa && !tarea.soloAPedido && tarea.lotes.size() < lotesAdelantados)
        pasarA(tarea, EstadoTarea::porLeer);
}

void PlanificadorDeLectura::liberarAdelanto(Tarea& tarea)
{
    if (!tarea.adelanto)
        return;
    tarea.adelanto.soltar();
    adelantadas_.erase(&tarea);
}

// The folders opened ahead that no step is reading now, closed with what
// was read of them; the walk opens them again when it gets there.
void PlanificadorDeLectura::devolverAdelantadas()
{
    std::vector<std::shared_ptr<Tarea>> devueltas;
    for (Tarea* tarea : adelantadas_)
        if (tarea->estado != EstadoTarea::enCurso && tarea->descriptor)
            devueltas.push_back(tarea->shared_from_this());
    for (const auto& tarea : devueltas) {
        // Cancelling the subfolders of one may have given back another.
        if (!tarea->adelanto)
            continue;
        liberarAdelanto(*tarea);
        for (LotePtr& lote : tarea->lotes)
            descartar(std::move(lote));
        tarea->lotes.clear();
        tarea->cerrarSinEntregar();
        pasarA(*tarea, EstadoTarea::sinAbrir);
    }
}

// A lote the walk is done with: its subfolders not handed over are not read
// any more.
void PlanificadorDeLectura::descartar(LotePtr lote)
{
    for (EntradaLeida& entrada : lote->entradas)
        if (entrada.subcarpeta)
            cancelar(*entrada.subcarpeta);
}

// The task and every task below it not handed to the walk. The lotes are
// dropped once their subfolders are cancelled.
void PlanificadorDeLectura::cancelar(Tarea& raiz)
{
    std::vector<Tarea*> pila{&raiz};
    std::vector<LotePtr> lotes;
    while (!pila.empty()) {
        Tarea& tarea = *pila.back();
        pila.pop_back();
        if (tarea.estado == EstadoTarea::cancelada || tarea.estado == EstadoTarea::enCursoCancelada)
            continue;
        liberarAdelanto(tarea);
        pasarA(tarea, tarea.estado == EstadoTarea::enCurso ? EstadoTarea::enCursoCancelada : EstadoTarea::cancelada);
        for (auto& lote : tarea.lotes) {
            for (EntradaLeida& entrada : lote->entradas)
                if (entrada.subcarpeta)
                    pila.push_back(entrada.subcarpeta.get());
            lotes.push_back(std::move(lote));
        }
        tarea.lotes.clear();
    }
}
