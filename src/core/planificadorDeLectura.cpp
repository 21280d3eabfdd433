// The life of a task (EstadoTarea), each change under the lock:
//
//                  found by its folder's step          handed to the walk
//   sinAbrir ------------------------------> porAbrir      (sinAbrir, porAbrir,
//     ^  |                                      |          porLeer, enPausa:
//     |  |  the walk asks            a thread   |          the walk runs the
//     |  +------------------+  +----------------+          step itself)
//     |                     v  v
//     +--- descriptors ---- enCurso <------------ porLeer <----+
//          ran short          |   \                            |
//                             |    +--> enPausa -- more to ----+
//                             v          (enough read ahead,   read ahead
//                         terminada       or read only when
//                                         the walk asks)
//
//   Given back while the walk waits for a descriptor (esperarDescriptor):
//   a folder opened ahead in porLeer, enPausa or terminada -> sinAbrir.
//   Dropped by the walk: enCurso -> enCursoCancelada -> (step ends) -> cancelada;
//   any other state -> cancelada.
//
// What the lock guards:
//
// | what                                    | who changes it                     |
// |-----------------------------------------|------------------------------------|
// | every task's estado, lotes, adelanto    | the walk and the threads, locked   |
// | porAbrir_, porLeer_ (the queued tasks)  | with estado, in pasarA             |
// | adelantadas_ (holding an adelanto)      | with adelanto                      |
// | esperada_, esperasSeguidas_, delDisco_  | the walk and the threads, locked   |
// | fin_, hilos_, valesDeHilos_             | the walk, locked                   |
// | noAbrirAdelante_                        | the walk, locked                   |
// | sinDescriptores_                        | the walk alone                     |
// | a task's reading fields (the step's)    | not the lock: whoever runs the     |
// |                                         | step (enCurso) alone; read by      |
// |                                         | others locked, while none runs;    |
// |                                         | reset locked when given back       |
//
// Who decides: the walk takes what it needs next, running its step itself
// unless a thread is at it; the threads take the first queued task in the
// walk's order; whoever ran a step publishes it (queues its subfolders and
// puts the task back), under the lock.
#include "planificadorDeLectura.h"

#include <cassert>
#include <chrono>
#include <functional>

namespace {

// Lotes of one folder read ahead of the walk.
constexpr std::size_t lotesAdelantados = 4;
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
        {
            std::vector<LotePtr> basura;
            std::unique_lock cierre(mutex_);
            liberarAdelanto(tarea);
            while (tarea.estado == EstadoTarea::enCurso || !tarea.abierta())
                hacerOEsperar(tarea, cierre, basura);
            error = tarea.errorAlAbrir;
            if (!faltanDescriptores(error)) {
                tarea.contenedora.reset();
                noAbrirAdelante_ = false;
                return error == 0;
            }
            tarea.errorAlAbrir = 0;
        }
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
    {
        // Closed after the lock, with the lotes they held.
        std::vector<LotePtr> basura;
        std::vector<std::shared_ptr<Descriptor>> cerrar;
        const std::lock_guard cierre(mutex_);
        cupoAdelantadas_.reducir();
        noAbrirAdelante_ = true;
        devolverAdelantadas(basura, cerrar);
    }
    sinDescriptores_ = !espera.otraVez();
    return !sinDescriptores_;
}

bool PlanificadorDeLectura::tomarLote(Tarea& tarea, LotePtr& lote, int& error)
{
    std::vector<LotePtr> basura;
    std::unique_lock cierre(mutex_);
    if (lote)
        descartar(std::move(lote), basura);
    for (;;) {
        if (!tarea.lotes.empty()) {
            lote = std::move(tarea.lotes.front());
            tarea.lotes.pop_front();
            seguir(tarea);
            return true;
        }
        if (tarea.estado == EstadoTarea::terminada) {
            error = tarea.errorListado;
            return false;
        }
        hacerOEsperar(tarea, cierre, basura);
    }
}

void PlanificadorDeLectura::soltar(Tarea& tarea, LotePtr lote)
{
    std::vector<LotePtr> basura;
    const std::lock_guard cierre(mutex_);
    if (lote)
        descartar(std::move(lote), basura);
    cancelar(tarea, basura);
}

// The walk needs the next step of the task: it runs it itself unless a
// thread is already at it; then it runs another step meanwhile, as a wait
// costs more than a step from memory, and yields after it, in case the
// thread at the task does not get a processor. Once steps wait for the disk
// it waits instead, yielding every few milliseconds: a step from the disk
// would keep it from yielding for long.
void PlanificadorDeLectura::hacerOEsperar(Tarea& tarea, std::unique_lock<std::mutex>& cierre,
                                          std::vector<LotePtr>& basura)
{
    assert(tarea.estado != EstadoTarea::cancelada && tarea.estado != EstadoTarea::enCursoCancelada);
    std::shared_ptr<Tarea> otra;
    Tarea* paso = nullptr;
    if (tarea.estado != EstadoTarea::enCurso) {
        pasarA(tarea, EstadoTarea::enCurso);
        paso = &tarea;
    } else if (!delDisco_ && hayTrabajo() && (otra = tomarTrabajo())) {
        paso = otra.get();
    }
    if (!paso) {
        esperada_ = &tarea;
        const bool aTiempo = listo_.wait_for(cierre, intervaloDeEspera) == std::cv_status::no_timeout;
        esperada_ = nullptr;
        if (!aTiempo)
            ceder(cierre);
        return;
    }
    cierre.unlock();
    auto [resultado, espero] = avanzarMidiendo(*paso);
    cierre.lock();
    publicar(*paso, std::move(resultado), espero, basura, otra != nullptr);
    if (otra)
        ceder(cierre);
}

void PlanificadorDeLectura::ceder(std::unique_lock<std::mutex>& cierre)
{
    if (!alEsperar_)
        return;
    cierre.unlock();
    alEsperar_();
    cierre.lock();
}


bool PlanificadorDeLectura::hayTrabajo() const
{
    return !porLeer_.empty() || (!porAbrir_.empty() && puedeAbrirAdelante());
}

bool PlanificadorDeLectura::puedeAbrirAdelante() const
{
    return !noAbrirAdelante_ && cupoAdelantadas_.hayLugar();
}

// The task first in the walk's order among those that can go on.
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

void PlanificadorDeLectura::publicar(Tarea& tarea, ResultadoPaso paso, std::optional<bool> espero,
                                     std::vector<LotePtr>& basura, bool adelante)
{
    contarEspera(espero);
    if (tarea.estado == EstadoTarea::enCursoCancelada) {
        if (paso.lote)
            basura.push_back(std::move(paso.lote));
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
    if (esperada_ == &tarea)
        listo_.notify_one();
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
    if (estado == EstadoTarea::porAbrir || estado == EstadoTarea::porLeer) {
        (estado == EstadoTarea::porAbrir ? porAbrir_ : porLeer_).insert(&tarea);
        trabajo_.notify_one();
    }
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
    trabajo_.notify_one();
}

// The folders opened ahead that no step is reading now, closed with what
// was read of them; the walk opens them again when it gets there.
void PlanificadorDeLectura::devolverAdelantadas(std::vector<LotePtr>& basura,
                                                std::vector<std::shared_ptr<Descriptor>>& cerrar)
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
            descartar(std::move(lote), basura);
        tarea->lotes.clear();
        cerrar.push_back(tarea->cerrarSinEntregar());
        pasarA(*tarea, EstadoTarea::sinAbrir);
    }
}

// A lote the walk is done with: its subfolders not handed over are not read
// any more.
void PlanificadorDeLectura::descartar(LotePtr lote, std::vector<LotePtr>& basura)
{
    for (EntradaLeida& entrada : lote->entradas)
        if (entrada.subcarpeta)
            cancelar(*entrada.subcarpeta, basura);
    basura.push_back(std::move(lote));
}

// The task and every task below it not handed to the walk. Their lotes go
// to basura, which keeps the tasks alive until the lock is left.
void PlanificadorDeLectura::cancelar(Tarea& raiz, std::vector<LotePtr>& basura)
{
    std::vector<Tarea*> pila{&raiz};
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
            basura.push_back(std::move(lote));
        }
        tarea.lotes.clear();
    }
}
