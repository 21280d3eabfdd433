/*
 * Builds a search context for the command line and runs one of two scans, counting and reporting
 * unreadable paths along the way.
 */
#include "busquedaCli.h"

#include "mensajes.h"
#include "senales.h"

std::size_t buscarFilas(const OpcionesCli& opciones, const std::function<void(FilaResultado&&)>& alEncontrar,
                        std::optional<Identidad> excluida, std::function<bool()> detener, CarpetasVistas* vistas)
{
    // The date index is chosen once from soloCreados and stays fixed for the whole run.
    const int indiceTipoFecha = opciones.soloCreados ? indiceSoloCreados : 0;
    ContextoBusqueda contexto{
        sistemaArchivosPosix(), [indiceTipoFecha] { return indiceTipoFecha; }, instanteActual, alEncontrar, [] {},
    };
    std::size_t noLeidos = 0;
    contexto.alNoPoderLeer = [&noLeidos](const std::string& ruta, const std::string& motivo, bool) {
        ++noLeidos;
        avisar("no se pudo leer " + textoVisible(ruta) + ": " + motivo);
    };
    contexto.excluida = excluida;
    contexto.carpetasVistas = vistas;
    contexto.exclusiones = Exclusiones(opciones.excluir);
    // A caught signal stops the scan whatever detener returns.
    contexto.detener = [detener = std::move(detener)] { return senalRecibida != 0 || detener(); };
    // The counter is reset so that each run counts from zero.
    archivosRevisados = 0;
    if (opciones.desde)
        buscarArchivosDesde(contexto, opciones.origen, *opciones.desde);
    else
        buscarArchivos(contexto, opciones.origen, opciones.dias);
    return noLeidos;
}
