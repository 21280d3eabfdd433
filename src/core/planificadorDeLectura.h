#pragma once
// The scheduler of a tree read ahead of its walk: the tasks waiting, a few
// threads that run the steps the walk hands them, and the walk's own
// requests for what it needs next. Every decision is the walk's, on its
// own thread; the threads only run steps and hand them back.
#include "tareaDeLectura.h"
#include "pasoDeLectura.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

class PlanificadorDeLectura {
public:
    using Paso = std::function<ResultadoPaso(Tarea&)>;

    // alEsperar runs on the walk's thread while it waits for a step; may be
    // empty. The threads and the folders opened ahead are taken from the
    // run's shares.
    PlanificadorDeLectura(Paso paso, std::function<void()> alEsperar, Cupo& hilos = cupoHilosDeLectura(),
                          Cupo& adelantadas = cupoCarpetasAdelantadas());
    ~PlanificadorDeLectura();
    PlanificadorDeLectura(const PlanificadorDeLectura&) = delete;
    PlanificadorDeLectura& operator=(const PlanificadorDeLectura&) = delete;

    // Threads that read ahead; fewer, or none, when the system or the
    // run's share refuses them: the walk then reads on its own.
    void iniciarHilos(unsigned cantidad);

    // Hands a task to the walk once it is open (the walk opens it itself
    // when no thread has); false, with the errno, when it could not be opened.
    // Out of descriptors, it waits for one (esperarDescriptor) and tries again.
    bool entregar(Tarea& tarea, int& error);

    // The walk found no descriptor to open a folder: fewer folders are opened
    // ahead from now on, those opened ahead and not handed over are closed
    // (opened again when the walk gets there), then it waits for other work
    // of the process to give one back. False when none came free, at once
    // after a wait that gave up.
    bool esperarDescriptor(EsperaDeDescriptor& espera);

    // The next lote of a task handed over, in place of the one the walk is
    // done with; false at the end of the listing, with its error.
    bool tomarLote(Tarea& tarea, LotePtr& lote, int& error);

    // The walk is done with the task: nothing of it or below it is read any more.
    void soltar(Tarea& tarea, LotePtr lote);

private:
    struct PorClave {
        bool operator()(const Tarea* a, const Tarea* b) const;
    };
    using Cola = std::set<Tarea*, PorClave>;
    // A step a thread ran, handed back to the walk; espero as avanzarMidiendo tells.
    struct PasoHecho {
        std::shared_ptr<Tarea> tarea;
        ResultadoPaso resultado;
        std::optional<bool> espero;
    };

    // The threads' (hilosDeLectura.cpp).
    void trabajar();
    std::pair<ResultadoPaso, std::optional<bool>> avanzarMidiendo(Tarea& tarea);

    // The walk's.
    void contarEspera(std::optional<bool> medido);
    void sumarHilo();
    void ponerAlDia();
    void repartir();
    bool retirar(Tarea& tarea);
    void retirarEncargos();
    void hacerOEsperar(Tarea& tarea);
    void esperarHechos();
    std::shared_ptr<Tarea> tomarTrabajo();
    // adelante: the step ran ahead of the walk (on a thread, or on the walk's
    // thread for another task while it waited), not for the walk itself.
    void publicar(Tarea& tarea, ResultadoPaso paso, std::optional<bool> espero, bool adelante);
    void pasarA(Tarea& tarea, EstadoTarea estado);
    void seguir(Tarea& tarea);
    void liberarAdelanto(Tarea& tarea);
    void devolverAdelantadas();
    void descartar(LotePtr lote);
    void cancelar(Tarea& raiz);
    void ceder();

    const Paso paso_;
    const std::function<void()> alEsperar_;
    Cupo& cupoHilos_;
    Cupo& cupoAdelantadas_;
    const int prioridadDeHilos_;

    // The walk's alone, with every task's estado, lotes and adelanto.
    Cola porAbrir_, porLeer_;
    std::unordered_set<Tarea*> adelantadas_; // opened ahead, holding a vale of cupoAdelantadas_
    std::vector<PasoHecho> recogidos_;       // taken from hechos_, being published
    int esperasSeguidas_ = 0;                // steps that waited, less those that did not
    bool delDisco_ = false;                  // steps were seen waiting for the disk
    // The walk waits for a descriptor: until its own open is done, nothing
    // is opened ahead that would take it first.
    bool noAbrirAdelante_ = false;
    bool sinDescriptores_ = false; // a wait for a descriptor gave up
    std::vector<std::thread> hilos_;
    std::vector<Vale> valesDeHilos_;

    // Between the walk and the threads, under the lock.
    std::mutex mutex_;
    std::condition_variable trabajo_; // the threads wait for encargos_
    std::condition_variable listo_;   // the walk waits for hechos_
    std::deque<std::shared_ptr<Tarea>> encargos_; // handed to the threads, not started, in the walk's order
    std::vector<PasoHecho> hechos_;               // run, not yet taken back by the walk
    bool esperando_ = false;                      // the walk waits on listo_
    bool fin_ = false;
};
