// The scheduler of the read-ahead on its own: the real read step on a small
// tree, with a step held or made to fail where the case needs it.
#include "carpetaTemporal.h"
#include "listadosCompartidos.h"
#include "planificadorDeLectura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

// One case's tree, scheduler and record of the steps.
struct Escena {
    // Cases of their own, so that nothing here touches the run's shares.
    Cupo hilos{4}, adelantadas{8};
    CarpetaTemporal tmp;
    OpcionesDePaso opciones;
    // Runs before a step; a result in place of the step's own, or nothing.
    std::function<std::optional<ResultadoPaso>(Tarea&)> antesDelPaso;
    std::mutex mutex;
    std::vector<std::string> pasos; // "name on thread" or "name on walk", in the order they started
    std::unique_ptr<PlanificadorDeLectura> planificador;

    void iniciar()
    {
        const auto recorrido = std::this_thread::get_id();
        planificador = std::make_unique<PlanificadorDeLectura>(
            [this, recorrido](Tarea& tarea) -> ResultadoPaso {
                {
                    const std::lock_guard cierre(mutex);
                    const bool enElRecorrido = std::this_thread::get_id() == recorrido;
                    pasos.push_back(tarea.nombre.substr(tarea.nombre.rfind('/') + 1)
                                    + (enElRecorrido ? " en el recorrido" : " en un hilo"));
                }
                if (antesDelPaso)
                    if (auto resultado = antesDelPaso(tarea))
                        return std::move(*resultado);
                return avanzar(tarea, opciones);
            },
            nullptr, hilos, adelantadas);
    }

    // The root of a walk of origen, handed over; the threads start after it.
    std::shared_ptr<Tarea> raiz(unsigned cantidad)
    {
        iniciar();
        auto tarea = std::make_shared<Tarea>();
        tarea->nombre = tmp / "origen";
        tarea->contenedora = std::make_shared<Descriptor>(AT_FDCWD);
        int error = 0;
        EXPECT_TRUE(planificador->entregar(*tarea, error)) << error;
        planificador->iniciarHilos(cantidad);
        return tarea;
    }

    // The task's entries (not "." and ".."), in order; with the subfolder
    // named subcarpeta, when there is one, in *sub.
    std::string entradas(Tarea& tarea, const std::string& subcarpeta = {}, std::shared_ptr<Tarea>* sub = nullptr)
    {
        std::vector<std::string> nombres;
        LotePtr lote;
        int error = 0;
        while (planificador->tomarLote(tarea, lote, error))
            for (EntradaLeida& entrada : lote->entradas) {
                if (entrada.nombre == "." || entrada.nombre == "..")
                    continue;
                nombres.emplace_back(entrada.nombre);
                if (sub && entrada.nombre == subcarpeta)
                    *sub = std::move(entrada.subcarpeta);
            }
        planificador->soltar(tarea, std::move(lote));
        std::sort(nombres.begin(), nombres.end());
        std::string texto;
        for (const std::string& nombre : nombres)
            texto += (texto.empty() ? "" : " ") + nombre;
        return texto + (error != 0 ? " error " + std::to_string(error) : "");
    }

    std::string pasosDados()
    {
        planificador.reset(); // the threads are done
        std::string texto;
        for (const std::string& paso : pasos)
            texto += (texto.empty() ? "" : ", ") + paso;
        return texto;
    }

    // The entries a walk takes from the listings a walk before it kept,
    // with entreLasDos done between the two walks.
    std::string conListadoDeOtraLectura(const std::function<void()>& entreLasDos)
    {
        const auto listados = std::make_shared<ListadosCompartidos>();
        opciones.guardar = listados;
        entradas(*raiz(0));
        entreLasDos();
        opciones = {};
        opciones.tomar = listados;
        const std::string texto = entradas(*raiz(1));
        return texto + "; tomados " + std::to_string(listados->tomados());
    }

    // Folders that may be opened ahead from now on.
    std::size_t adelantadasPermitidas()
    {
        std::vector<Vale> vales;
        while (vales.size() < 100)
            if (Vale vale = adelantadas.tomar())
                vales.push_back(std::move(vale));
            else
                break;
        return vales.size();
    }
};

// The step of the folder named nombre, on a thread, waits until it is let
// go; llegada says it is waiting.
struct PasoRetenido {
    std::string nombre;
    std::promise<void> llegada, soltar;
    std::shared_future<void> soltado = soltar.get_future().share();

    std::optional<ResultadoPaso> operator()(Tarea& tarea)
    {
        if (tarea.nombre == nombre) {
            llegada.set_value();
            soltado.wait();
        }
        return std::nullopt;
    }
};

TEST(PlanificadorDeLecturaTest, Casos)
{
    const struct Caso {
        const char* nombre;
        std::function<std::string(Escena&)> correr;
        const char* esperado;
    } casos[] = {
        {"un subárbol cancelado mientras corre su paso no se lee más",
         [](Escena& prueba) {
             prueba.tmp.escribir("origen/a/x/f");
             auto retenido = std::make_shared<PasoRetenido>();
             retenido->nombre = "a";
             prueba.antesDelPaso = [retenido](Tarea& tarea) { return (*retenido)(tarea); };
             auto raiz = prueba.raiz(1);
             LotePtr lote;
             int error = 0;
             EXPECT_TRUE(prueba.planificador->tomarLote(*raiz, lote, error));
             const auto a = std::find_if(lote->entradas.begin(), lote->entradas.end(),
                                         [](const EntradaLeida& e) { return e.nombre == "a"; })
                                ->subcarpeta;
             retenido->llegada.get_future().wait();
             prueba.planificador->soltar(*raiz, std::move(lote));
             const bool cancelada = a->estado == EstadoTarea::enCursoCancelada;
             retenido->soltar.set_value();
             const std::string pasos = prueba.pasosDados();
             return pasos + "; " + (cancelada && a->estado == EstadoTarea::cancelada ? "cancelada" : "no cancelada")
                    + ", adelantadas tomadas " + std::to_string(prueba.adelantadas.tomados());
         },
         "origen en el recorrido, a en un hilo; cancelada, adelantadas tomadas 0"},
        {"sin descriptores al abrir adelante, la abre el recorrido y se abren menos adelante",
         [](Escena& prueba) {
             prueba.tmp.escribir("origen/a/f");
             prueba.tmp.escribir("origen/a/g");
             auto fallo = std::make_shared<std::promise<void>>();
             prueba.antesDelPaso = [fallo, primera = true](Tarea& tarea) mutable -> std::optional<ResultadoPaso> {
                 if (tarea.nombre != "a" || !std::exchange(primera, false))
                     return std::nullopt;
                 tarea.errorAlAbrir = EMFILE;
                 fallo->set_value();
                 return ResultadoPaso{nullptr, true};
             };
             auto raiz = prueba.raiz(1);
             std::shared_ptr<Tarea> a;
             const std::string deRaiz = prueba.entradas(*raiz, "a", &a);
             fallo->get_future().wait();
             int error = 0;
             const bool entregada = prueba.planificador->entregar(*a, error);
             const std::string deA = prueba.entradas(*a);
             const std::string pasos = prueba.pasosDados();
             return deRaiz + "; " + (entregada ? "entregada" : "error " + std::to_string(error)) + ": " + deA
                    + "; " + pasos + "; permitidas " + std::to_string(prueba.adelantadasPermitidas());
         },
         "a; entregada: f g; origen en el recorrido, a en un hilo, a en el recorrido; permitidas 1"},
        {"mientras el recorrido espera un descriptor, los hilos no abren lo que se les había dado",
         [](Escena& prueba) {
             prueba.tmp.escribir("origen/a/f");
             prueba.tmp.escribir("origen/b/g");
             // The first step of a or b, whichever the listing gives first, is held.
             auto llegada = std::make_shared<std::promise<void>>();
             std::promise<void> soltar;
             prueba.antesDelPaso = [llegada, soltado = soltar.get_future().share(),
                                    primera = true](Tarea& tarea) mutable -> std::optional<ResultadoPaso> {
                 if ((tarea.nombre == "a" || tarea.nombre == "b") && std::exchange(primera, false)) {
                     llegada->set_value();
                     soltado.wait();
                 }
                 return std::nullopt;
             };
             auto raiz = prueba.raiz(1);
             llegada->get_future().wait();
             EsperaDeDescriptor espera;
             const bool hubo = prueba.planificador->esperarDescriptor(espera);
             // The step handed out and not started is the walk's again.
             int sinAbrir = 0;
             for (const LotePtr& leido : raiz->lotes)
                 for (const EntradaLeida& entrada : leido->entradas)
                     sinAbrir += entrada.subcarpeta && entrada.subcarpeta->estado == EstadoTarea::sinAbrir;
             soltar.set_value();
             std::shared_ptr<Tarea> a, b;
             LotePtr lote;
             int error = 0;
             while (prueba.planificador->tomarLote(*raiz, lote, error))
                 for (EntradaLeida& entrada : lote->entradas)
                     (entrada.nombre == "a" ? a : entrada.nombre == "b" ? b : entrada.subcarpeta) =
                         std::move(entrada.subcarpeta);
             prueba.planificador->soltar(*raiz, std::move(lote));
             std::string texto = (hubo ? "hubo descriptor, " : "no hubo descriptor, ") + std::to_string(sinAbrir)
                                 + " sin abrir";
             for (auto* sub : {&a, &b})
                 texto += "; " + (prueba.planificador->entregar(**sub, error) ? prueba.entradas(**sub) : "error");
             prueba.pasosDados();
             const auto enUnHilo = std::count_if(prueba.pasos.begin(), prueba.pasos.end(), [](const std::string& p) {
                 return p.ends_with(" en un hilo");
             });
             return texto + "; pasos en un hilo " + std::to_string(enUnHilo) + " de " + std::to_string(prueba.pasos.size());
         },
         "hubo descriptor, 1 sin abrir; f; g; pasos en un hilo 1 de 3"},
        {"un listado compartido de una carpeta que no cambió se toma",
         [](Escena& prueba) {
             prueba.tmp.escribir("origen/f");
             return prueba.conListadoDeOtraLectura([] {});
         },
         "f; tomados 1"},
        {"un listado compartido de una carpeta que cambió se lee otra vez",
         [](Escena& prueba) {
             prueba.tmp.escribir("origen/f");
             return prueba.conListadoDeOtraLectura([&prueba] { prueba.tmp.escribir("origen/g"); });
         },
         "f g; tomados 0"},
    };
    for (const Caso& caso : casos) {
        Escena escena;
        EXPECT_EQ(caso.correr(escena), caso.esperado) << caso.nombre;
    }
}

} // namespace

namespace {

// A subfolder cancelled while its next step is handed to a thread and not
// started, then the walk runs short of descriptors: the step taken back
// must not bring the cancelled folder back to be read.
TEST(PlanificadorDeLecturaTest, PasoRetiradoDeUnaCarpetaCancelada)
{
    Escena prueba;
    for (const char* carpeta : {"p", "q"})
        for (int i = 0; i < 200; ++i)
            prueba.tmp.escribir(std::string("origen/") + carpeta + "/archivo-de-nombre-bastante-largo-" + std::to_string(i));
    // The second step of the first folder a thread opens is held there.
    auto llegada = std::make_shared<std::promise<void>>();
    std::promise<void> soltar;
    std::mutex mutex;
    std::string primera;
    int pasosDeLaPrimera = 0;
    prueba.antesDelPaso = [&, soltado = soltar.get_future().share()](Tarea& tarea) -> std::optional<ResultadoPaso> {
        if (tarea.nombre != "p" && tarea.nombre != "q")
            return std::nullopt;
        std::unique_lock cierre(mutex);
        if (primera.empty())
            primera = tarea.nombre;
        if (tarea.nombre == primera && ++pasosDeLaPrimera == 2) {
            cierre.unlock();
            llegada->set_value();
            soltado.wait();
        }
        return std::nullopt;
    };
    auto raiz = prueba.raiz(1);
    LotePtr primero;
    int error = 0;
    ASSERT_TRUE(prueba.planificador->tomarLote(*raiz, primero, error));
    std::shared_ptr<Tarea> p, q;
    for (EntradaLeida& entrada : primero->entradas)
        (entrada.nombre == "p" ? p : entrada.nombre == "q" ? q : entrada.subcarpeta) = entrada.subcarpeta;
    ASSERT_TRUE(p && q);
    // The walk comes back to the scheduler until the thread is held and the
    // other folder's next step is handed out behind it.
    auto llego = llegada->get_future();
    const auto ponerAlDia = [&] {
        LotePtr nada;
        prueba.planificador->tomarLote(*raiz, nada, error);
    };
    while (llego.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        ponerAlDia();
    ponerAlDia();
    Tarea& otra = primera == "p" ? *q : *p;
    ASSERT_EQ(otra.estado, EstadoTarea::enCurso);
    ASSERT_TRUE(otra.descriptor);
    prueba.planificador->soltar(*raiz, std::move(primero));
    ASSERT_EQ(otra.estado, EstadoTarea::enCursoCancelada);
    EsperaDeDescriptor espera;
    prueba.planificador->esperarDescriptor(espera);
    const EstadoTarea trasEsperar = otra.estado;
    soltar.set_value();
    for (int i = 0; i < 20; ++i)
        ponerAlDia();
    const std::size_t leidosDespues = otra.lotes.size();
    prueba.pasosDados();
    EXPECT_TRUE(trasEsperar == EstadoTarea::enCursoCancelada || trasEsperar == EstadoTarea::cancelada)
        << "estado " << static_cast<int>(trasEsperar);
    EXPECT_EQ(otra.estado, EstadoTarea::cancelada) << "estado " << static_cast<int>(otra.estado);
    EXPECT_EQ(leidosDespues, 0u);
}

} // namespace

namespace {

// The walk ends while steps that waited for the disk are handed back: the
// scheduler's end publishes them, and must not start a thread it never joins.
TEST(PlanificadorDeLecturaTest, FinConPasosQueEsperaron)
{
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        Escena prueba;
        for (int i = 0; i < 60; ++i)
            prueba.tmp.escribir("origen/s" + std::to_string(i) + "/f");
        // Every step waits for another thread, as it would for a disk.
        prueba.antesDelPaso = [](Tarea&) -> std::optional<ResultadoPaso> {
            std::thread([] {}).join();
            return std::nullopt;
        };
        auto raiz = prueba.raiz(1);
        std::vector<std::shared_ptr<Tarea>> subs;
        LotePtr lote;
        int error = 0;
        while (prueba.planificador->tomarLote(*raiz, lote, error))
            for (EntradaLeida& entrada : lote->entradas)
                if (entrada.subcarpeta && entrada.nombre != "." && entrada.nombre != "..")
                    subs.push_back(std::move(entrada.subcarpeta));
        const std::size_t hasta = vuelta % subs.size();
        for (std::size_t i = 0; i < hasta; ++i)
            if (prueba.planificador->entregar(*subs[i], error))
                prueba.entradas(*subs[i]);
        prueba.planificador.reset();
    }
}

} // namespace
