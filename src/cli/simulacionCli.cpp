/*
 * Runs the search and keeps only the paths, then runs the copy's decision without writing. Each
 * decision is printed as one line on standard output as soon as simularCopia reports it, and
 * progress is dropped. An empty search ends early with a message. Otherwise the summary and exit
 * code come from terminarCopia.
 */
#include "simulacionCli.h"

#include "busquedaCli.h"
#include "copia.h"
#include "copiaCli.h"
#include "finDeCopia.h"
#include "mensajes.h"
#include "resumen.h"

#include <cerrno>
#include <cstdio>

namespace {

// The line of one file.
std::string lineaDe(const std::string& ruta, const DesenlaceArchivo& desenlace)
{
    const std::string visible = textoVisible(ruta);
    using enum DesenlaceArchivo::Tipo;
    switch (desenlace.tipo) {
    case copiar: return "copiar\t" + visible;
    case reemplazar: return "reemplazar\t" + visible;
    case preguntar: return "preguntar\t" + visible;
    case alDia: return "al día\t" + visible;
    case conservar: return "conservar\t" + visible;
    case mismoArchivo: return "omitir\t" + visible + "\tel destino es el mismo archivo que el origen";
    case noComun: return "omitir\t" + visible + "\tno es un archivo común";
    case enElOrigen: return "omitir\t" + visible + "\tsu carpeta de destino es una carpeta del origen";
    case fallar: break;
    }
    // fallar, and any value no case names, reaches this error line built from desenlace.error.
    return "error\t" + visible + "\t" + motivoDe(desenlace.error);
}

} // namespace

Salida simularDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    std::vector<std::string> rutas;
    const std::size_t noLeidos = buscarFilas(
        opciones, [&rutas](FilaResultado&& fila) { rutas.push_back(std::move(fila.ruta)); }, destinoExistente(opciones));
    if (rutas.empty()) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        // With no paths, only places that could not be read make it a failure; noLeidos 0 gives
        // bien.
        return salidaDe(noLeidos > 0);
    }
    AvisosCopia avisos;
    avisos.modo = modoDeReemplazo(opciones);
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    avisos.alDecidir = [](const std::string& ruta, const DesenlaceArchivo& desenlace) {
        std::fprintf(stdout, "%s\n", lineaDe(ruta, desenlace).c_str());
    };
    const ResumenCopia resumen = simularCopia(rutas, opciones.origen, opciones.destino, avisos);
    // Lines are buffered, so the flush surfaces a failed write to stdout; errno then holds its
    // cause.
    if (std::fflush(stdout) != 0) {
        avisar("no se pudo escribir la lista: " + motivoDe({errno, FaseCopia::destino}));
        return Salida::conFallos;
    }
    return terminarCopia(resumen, rutas.size(), noLeidos, opciones, regional);
}
