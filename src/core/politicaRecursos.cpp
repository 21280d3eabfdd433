/*
 * Sizes a run from the machine: the processor count and the soft open-file limit set the threads,
 * the descriptor budgets and the copies side by side. Cupo is a lock-free count of units taken
 * against a maximum. A Vale points back to the Cupo it came from and gives its unit back when
 * dropped or moved over. EsperaDeDescriptor retries an open with growing pauses.
 */
#include "politicaRecursos.h"

#include "descriptor.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <thread>

PoliticaRecursos politicaRecursos()
{
    PoliticaRecursos politica;
    // hardware_concurrency may report 0; at least one is kept.
    const unsigned procesadores = std::max(1u, std::thread::hardware_concurrency());
    politica.hilosDeLectura = procesadores;
    politica.copiasALaVez = std::min(procesadores, 4u);
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
        // A soft limit of 1024 gives 256: folders 128, listings 32, copies min(4, 256/8). A limit
        // of 20 gives 5, and 5/8 copies rounds up to 1.
        const std::size_t cuarto = std::max<std::size_t>(limite.rlim_cur / 4, 1);
        politica.carpetasAdelantadas = std::min(politica.carpetasAdelantadas, cuarto);
        politica.temporalesAbiertos = std::min(politica.temporalesAbiertos, cuarto);
        politica.listadosAbiertos = std::clamp<std::size_t>(cuarto, 1, politica.listadosAbiertos);
        const std::size_t copias = std::max<std::size_t>(cuarto / descriptoresPorCopia, 1);
        politica.copiasALaVez = std::min<unsigned>(politica.copiasALaVez, static_cast<unsigned>(copias));
    }
    return politica;
}

unsigned hilosDeLecturaAlEmpezar(PapelDeLectura papel)
{
    const unsigned hilos = politicaRecursos().hilosDeLectura;
    switch (papel) {
    case PapelDeLectura::guardaListados: return 0;
    // Eight threads give 5; three or fewer give 1.
    case PapelDeLectura::tomaListados: return hilos > 3 ? hilos - 3 : 1;
    case PapelDeLectura::unica: break;
    }
    return hilos;
}

std::size_t temporalesPorGrupo(unsigned gruposALaVez)
{
    // Zero groups count as one: 256 over 3 groups gives 85 each.
    return std::max<std::size_t>(politicaRecursos().temporalesAbiertos / std::max(gruposALaVez, 1u), 1);
}

std::optional<std::string> limiteDeArchivosEscaso()
{
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY
        || limite.rlim_cur >= descriptoresMinimos)
        return std::nullopt;
    return "el límite de archivos abiertos (" + std::to_string(limite.rlim_cur)
           + ") no alcanza para copiar: hacen falta al menos " + std::to_string(descriptoresMinimos);
}

bool faltanDescriptores(int error)
{
    return error == EMFILE || error == ENFILE;
}

bool EsperaDeDescriptor::otraVez()
{
    constexpr std::chrono::seconds rendirse{5};
    constexpr std::chrono::milliseconds pausaMayor{10};
    // Pauses of 100 µs, 200 µs and so on, capped at 10 ms. esperado_ is never reset, so the 5 s
    // are shared by every call on one object.
    while (esperado_ < rendirse) {
        std::this_thread::sleep_for(pausa_);
        esperado_ += pausa_;
        pausa_ = std::min<std::chrono::microseconds>(pausa_ * 2, pausaMayor);
        if (const Descriptor prueba(open("/", O_PATH | O_CLOEXEC)); prueba.abierto() || !faltanDescriptores(errno))
            return true;
    }
    return false;
}

Vale& Vale::operator=(Vale&& otro) noexcept
{
    if (this != &otro) {
        soltar();
        cupo_ = otro.cupo_;
        otro.cupo_ = nullptr;
    }
    return *this;
}

void Vale::soltar()
{
    if (cupo_)
        cupo_->tomados_.fetch_sub(1);
    cupo_ = nullptr;
}

Vale Cupo::tomar()
{
    std::size_t tomados = tomados_.load();
    do {
        // A failed exchange reloads tomados, so the maximum is checked again against the current
        // count.
        if (tomados >= maximo_.load())
            return Vale();
    } while (!tomados_.compare_exchange_weak(tomados, tomados + 1));
    return Vale(this);
}

void Cupo::reducir()
{
    // Ten taken under 128 gives 5. The maximum is only ever lowered.
    const std::size_t mitad = std::max<std::size_t>(tomados_.load() / 2, 1);
    std::size_t maximo = maximo_.load();
    while (mitad < maximo && !maximo_.compare_exchange_weak(maximo, mitad)) {
    }
}

Cupo& cupoHilosDeLectura()
{
    static Cupo cupo(politicaRecursos().maximoHilosDeLectura);
    return cupo;
}

Cupo& cupoCarpetasAdelantadas()
{
    static Cupo cupo(0);
    // The maximum is set again on each call, which undoes an earlier reducir.
    cupo.fijarMaximo(politicaRecursos().carpetasAdelantadas);
    return cupo;
}
