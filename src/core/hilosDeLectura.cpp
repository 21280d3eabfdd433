// The scheduler's threads, from its making to its end: taken from the run's
// share, below the walk's priority, each running the first step the walk
// handed out and handing it back; the walk adds more while the steps wait
// for the disk.
#include "planificadorDeLectura.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

namespace {

// Steps in a row that waited for the disk, less those that did not, that
// add one more thread; one step in pasosPorMedida is measured.
constexpr int esperasParaOtroHilo = 8;
constexpr unsigned pasosPorMedida = 4;

// The nice value of the threads that read ahead: below the walk's thread,
// which writes the rows or keeps the window live, so that it gets a
// processor at once when it needs one. On Linux each thread has its own.
int prioridadDebajoDeEste()
{
    errno = 0;
    const int actual = getpriority(PRIO_PROCESS, 0);
    return std::min(errno == 0 ? actual + 10 : 10, 19);
}

long esperasDelHilo()
{
    rusage uso{};
    getrusage(RUSAGE_THREAD, &uso);
    return uso.ru_nvcsw;
}

} // namespace

PlanificadorDeLectura::PlanificadorDeLectura(Paso paso, std::function<void()> alEsperar, Cupo& hilos,
                                             Cupo& adelantadas)
    : paso_(std::move(paso)), alEsperar_(std::move(alEsperar)), cupoHilos_(hilos), cupoAdelantadas_(adelantadas),
      prioridadDeHilos_(prioridadDebajoDeEste())
{
}

PlanificadorDeLectura::~PlanificadorDeLectura()
{
    {
        const std::lock_guard cierre(mutex_);
        fin_ = true;
    }
    trabajo_.notify_all();
    for (std::thread& hilo : hilos_)
        hilo.join();
    // The steps handed back last are published, with no thread to hand
    // more to: each task ends in its state.
    hilos_.clear();
    ponerAlDia();
}

void PlanificadorDeLectura::iniciarHilos(unsigned cantidad)
{
    for (unsigned i = 0; i < cantidad; ++i)
        sumarHilo();
    repartir();
}

void PlanificadorDeLectura::trabajar()
{
    setpriority(PRIO_PROCESS, 0, prioridadDeHilos_);
    for (;;) {
        std::shared_ptr<Tarea> tarea;
        {
            std::unique_lock cierre(mutex_);
            trabajo_.wait(cierre, [this] { return fin_ || !encargos_.empty(); });
            if (fin_)
                return;
            tarea = std::move(encargos_.front());
            encargos_.pop_front();
        }
        auto [resultado, espero] = avanzarMidiendo(*tarea);
        const std::lock_guard cierre(mutex_);
        hechos_.push_back({std::move(tarea), std::move(resultado), espero});
        if (esperando_)
            listo_.notify_one();
    }
}

// A step, and whether it had to wait for the system (the disk) on the way.
// Only one step in pasosPorMedida is measured: asking the system costs two
// calls, as much as a small step's own reading.
std::pair<ResultadoPaso, std::optional<bool>> PlanificadorDeLectura::avanzarMidiendo(Tarea& tarea)
{
    thread_local unsigned pasos = 0;
    if (++pasos % pasosPorMedida != 0)
        return {paso_(tarea), std::nullopt};
    const long antes = esperasDelHilo();
    ResultadoPaso resultado = paso_(tarea);
    return {std::move(resultado), esperasDelHilo() != antes};
}

// Steps that wait for the disk leave the processors idle: while most steps
// wait, one more thread keeps one more read going, within the run's share.
// A wait now and then (for a lock of the system) is no reason.
void PlanificadorDeLectura::contarEspera(std::optional<bool> medido)
{
    if (!medido)
        return;
    if (!*medido) {
        esperasSeguidas_ -= esperasSeguidas_ > 0 ? 1 : 0;
    } else if (++esperasSeguidas_ == esperasParaOtroHilo) {
        esperasSeguidas_ = 0;
        delDisco_ = true;
        sumarHilo();
    }
}

// The threads start with every signal blocked, so that signals reach the
// walk's thread as before.
void PlanificadorDeLectura::sumarHilo()
{
    // Past the end no thread is started: none would be joined. Only the
    // walk's thread sets fin_ and calls this.
    if (fin_)
        return;
    Vale vale = cupoHilos_.tomar();
    if (!vale)
        return;
    sigset_t todas, antes;
    sigfillset(&todas);
    pthread_sigmask(SIG_BLOCK, &todas, &antes);
    try {
        hilos_.emplace_back([this] { trabajar(); });
        valesDeHilos_.push_back(std::move(vale));
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);
}
