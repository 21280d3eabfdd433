#include "copia.h"

#include "arbolDestino.h"
#include "copiaDeArchivos.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The failures of the copies side by side, in the order they happened.
class FallosEnOrden {
public:
    // Takes the failures the part has gathered since the last time.
    void tomarDe(ResumenCopia& parte)
    {
        if (parte.fallos.empty())
            return;
        const std::lock_guard cierre(mutex_);
        std::move(parte.fallos.begin(), parte.fallos.end(), std::back_inserter(fallos_));
        parte.fallos.clear();
    }

    std::vector<FalloCopia> fallos() { return std::move(fallos_); }

private:
    std::mutex mutex_;
    std::vector<FalloCopia> fallos_;
};

// The one copy loop: each of the threads takes the next paths when it is
// free; with one thread the calling one copies alone, in order.
// soloMirar: the destination is only looked at (simularCopia).
ResumenCopia copiarConHilos(const TomarRutas& tomar, unsigned hilos, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos, bool soloMirar = false)
{
    std::vector<ResumenCopia> partes(hilos);
    FallosEnOrden fallos;
    const auto limpias = std::make_shared<CarpetasLimpias>();
    std::atomic<bool> terminada = false;
    const auto copiarEnHilo = [&](unsigned hilo) {
        ResumenCopia& parte = partes[hilo];
        ErrorCopia fallo;
        const auto arbol = soloMirar ? ArbolDestino::abrirParaMirar(destino, fallo) : ArbolDestino::abrir(destino, fallo, limpias);
        if (!arbol) {
            parte.falloDestino = fallo;
            return;
        }
        Copia copia(origen, destino, *arbol, avisos, parte, terminada, hilos);
        std::size_t indice = 0;
        // False when the copy stops or ends in this file.
        const auto copiarUna = [&](const std::string& ruta) {
            if (copia.detenida()) {
                parte.detenida = true;
                return false;
            }
            if (avisos.alEmpezar)
                avisos.alEmpezar(indice++, ruta);
            const bool seguir = copia.copiar(ruta);
            fallos.tomarDe(parte);
            if (!seguir)
                parte.detenida = !copia.terminada();
            return seguir && !copia.terminada();
        };
        for (std::vector<std::string> rutas; !copia.terminada() && tomar(rutas);)
            if (!std::all_of(rutas.begin(), rutas.end(), copiarUna))
                break;
        // Files already written whole are still put in place.
        copia.nombrarGrupo(true);
        fallos.tomarDe(parte);
    };
    unsigned iniciados = 1;
    {
        // Fewer threads where the system refuses more; this one copies too.
        std::vector<std::jthread> trabajadores;
        for (; iniciados < hilos; ++iniciados) {
            try {
                trabajadores.emplace_back(copiarEnHilo, iniciados);
            } catch (const std::system_error&) {
                break;
            }
        }
        copiarEnHilo(0);
    }
    ResumenCopia resumen = std::move(partes.front());
    for (unsigned hilo = 1; hilo < iniciados; ++hilo)
        resumen += partes[hilo];
    resumen.fallos = fallos.fallos();
    return resumen;
}

// The paths all at once, in their order.
TomarRutas tomarEnOrden(const std::vector<std::string>& rutas)
{
    return [&rutas, tomadas = false](std::vector<std::string>& todas) mutable {
        todas = std::exchange(tomadas, true) ? std::vector<std::string>() : rutas;
        return !todas.empty();
    };
}

} // namespace

ResumenCopia copiarArchivos(const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos)
{
    return copiarConHilos(tomarEnOrden(rutas), 1, origen, destino, avisos);
}

ResumenCopia simularCopia(const std::vector<std::string>& rutas, const std::string& origen,
                          const std::string& destino, const AvisosCopia& avisos)
{
    return copiarConHilos(tomarEnOrden(rutas), 1, origen, destino, avisos, true);
}

ResumenCopia copiarEnParalelo(const TomarRutas& tomar, unsigned hilos, const std::string& origen,
                              const std::string& destino, const AvisosCopia& avisos)
{
    hilos = std::max(hilos, 1u);
    AvisosCopia enHilos = avisos;
    enHilos.alEmpezar = nullptr;
    return copiarConHilos(tomar, hilos, origen, destino, enHilos);
}
