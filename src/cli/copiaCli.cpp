#include "copiaCli.h"

#include "busquedaCli.h"
#include "colaDeRutas.h"
#include "copia.h"
#include "desdeLaUltima.h"
#include "finDeCopia.h"
#include "lineaDeProgreso.h"
#include "mensajes.h"
#include "preguntaReemplazo.h"
#include "politicaRecursos.h"
#include "resumen.h"
#include "salidaAsegurada.h"
#include "senales.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Where nobody watches (no progress line, no question) the copy starts with
// the first file found, while the scan goes on beside it on its own thread,
// and copies a file per processor at once.
Salida copiarMientrasSeBusca(const OpcionesCli& opciones, const ConfiguracionRegional& regional,
                              std::optional<Identidad> excluida, OpcionesCli::Reemplazo reemplazo)
{
    ColaDeRutas cola;
    CarpetasVistas vistas;
    std::size_t noLeidos = 0;
    std::jthread busqueda([&] {
        noLeidos = buscarFilas(
            opciones, [&cola](FilaResultado&& fila) { cola.poner(std::move(fila.ruta), fila.bytes); }, excluida,
            [&cola] { return cola.abandonada(); }, &vistas);
        cola.terminar();
    });
    if (!cola.hayAlguna()) {
        busqueda.join();
        if (senalRecibida != 0)
            return terminarCopia({}, 0, noLeidos, opciones, regional);
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return salidaDe(noLeidos > 0);
    }
    AvisosCopia avisos;
    avisos.modo = reemplazo;
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    avisos.detener = [] { return senalRecibida != 0; };
    avisos.carpetasVistas = &vistas;
    const ResumenCopia resumen =
        copiarEnParalelo([&cola](std::vector<std::string>& rutas) { return cola.tomar(rutas); }, politicaRecursos().copiasALaVez,
                         opciones.origen, opciones.destino, avisos);
    // A copy that ended early (the destination could not be made) stops
    // the scan too.
    cola.abandonar();
    busqueda.join();
    // The files of a destination made inside the source meanwhile are found
    // by the scan too, and left out of the copy and its total.
    return terminarCopia(resumen, cola.puestas() - resumen.filasDelDestino, noLeidos, opciones, regional);
}

Salida copiar(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    if (const auto escaso = limiteDeArchivosEscaso()) {
        avisar(*escaso);
        return Salida::conFallos;
    }
    const auto excluida = destinoExistente(opciones);
    const OpcionesCli::Reemplazo reemplazo = modoDeReemplazo(opciones);
    if (isatty(STDERR_FILENO) == 0 && reemplazo != OpcionesCli::Reemplazo::preguntar)
        return copiarMientrasSeBusca(opciones, regional, excluida, reemplazo);

    // At a terminal the whole list comes first: the progress line tells the
    // bytes left of all files.
    std::vector<std::string> rutas;
    std::vector<std::int64_t> tamanos;
    CarpetasVistas vistas;
    const std::size_t noLeidos = buscarFilas(
        opciones,
        [&](FilaResultado&& fila) {
            tamanos.push_back(fila.bytes);
            rutas.push_back(std::move(fila.ruta));
        },
        excluida, [] { return false; }, &vistas);
    if (senalRecibida != 0)
        return terminarCopia({}, rutas.size(), noLeidos, opciones, regional);
    if (rutas.empty()) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return salidaDe(noLeidos > 0);
    }

    LineaDeProgreso linea(std::move(tamanos), regional);
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { linea.archivo(indice, ruta); };
    avisos.reemplazar = [&](const ArchivoExistente& existente) {
        linea.terminar();
        return preguntarReemplazo(existente, regional);
    };
    avisos.modo = reemplazo;
    avisos.progreso = [&](std::int64_t, std::int64_t copiados) { linea.avance(copiados); };
    avisos.detener = [] { return senalRecibida != 0; };
    avisos.carpetasVistas = &vistas;
    const ResumenCopia resumen = copiarArchivos(rutas, opciones.origen, opciones.destino, avisos);
    linea.terminar();
    return terminarCopia(resumen, rutas.size(), noLeidos, opciones, regional);
}

} // namespace

ModoReemplazo modoDeReemplazo(const OpcionesCli& opciones)
{
    const bool hayTerminal = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
    return opciones.reemplazo.value_or(hayTerminal ? ModoReemplazo::preguntar : ModoReemplazo::cambiados);
}

std::optional<Identidad> destinoExistente(const OpcionesCli& opciones)
{
    const auto destino = sistemaArchivosPosix().examinar(opciones.destino);
    return destino ? std::optional(destino->identidad) : std::nullopt;
}

Salida copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    const SenalesDeParada senales;
    const auto inicio = std::chrono::system_clock::now();
    const OpcionesCli seleccion = conLaUltimaCopia(opciones, inicio);
    trabajarConSalidaAsegurada(
        [&] { return anotarSiTerminoBien(copiar(seleccion, regional), seleccion, inicio); });
}
