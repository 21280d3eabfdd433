#include "copiaCli.h"

#include "busquedaCli.h"
#include "copia.h"
#include "resumen.h"
#include "rutas.h"
#include "tamano.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool preguntarReemplazo(const std::string& destino)
{
    std::fprintf(stderr, "El archivo de destino %s ya existe. ¿Desea remplazarlo? [s/N] ", destino.c_str());
    std::fflush(stderr);
    std::string respuesta;
    if (!std::getline(std::cin, respuesta))
        return false;
    return respuesta == "s" || respuesta == "S" || respuesta == "si" || respuesta == "sí" || respuesta == "Sí";
}

// One line on the terminal that is rewritten in place.
class LineaDeProgreso {
public:
    explicit LineaDeProgreso(std::size_t archivos, std::int64_t bytes)
        : activa_(isatty(STDERR_FILENO) != 0), archivos_(archivos), bytesTotales_(bytes)
    {
    }

    void archivo(std::size_t indice, const std::string& ruta)
    {
        indice_ = indice;
        ruta_ = ruta;
        bytesAntes_ += bytesDelActual_;
        bytesDelActual_ = 0;
        mostrar();
    }

    void avance(std::int64_t copiados)
    {
        bytesDelActual_ = copiados;
        mostrar();
    }

    void terminar()
    {
        if (activa_)
            std::fputs("\r\033[K", stderr);
    }

private:
    void mostrar() const
    {
        if (!activa_)
            return;
        const std::int64_t hechos = bytesAntes_ + bytesDelActual_;
        const int porcentaje = bytesTotales_ > 0 ? static_cast<int>(hechos * 100 / bytesTotales_) : 100;
        std::fprintf(stderr, "\r\033[K%zu de %zu  %3d%%  %s", indice_ + 1, archivos_, porcentaje, ruta_.c_str());
        std::fflush(stderr);
    }

    bool activa_;
    std::size_t archivos_;
    std::int64_t bytesTotales_;
    std::size_t indice_ = 0;
    std::string ruta_;
    std::int64_t bytesAntes_ = 0;
    std::int64_t bytesDelActual_ = 0;
};

} // namespace

int copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    std::vector<std::string> rutas;
    std::int64_t bytes = 0;
    buscarFilas(opciones, regional, [&](FilaResultado&& fila) {
        bytes += bytesDe(fila);
        rutas.push_back(std::move(fila.ruta));
    });
    if (rutas.empty()) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return 0;
    }

    SistemaArchivos& sistema = sistemaArchivosPosix();
    if (!sistema.existeCarpeta(opciones.destino))
        crearCarpetas(opciones.destino, sistema, estiloNativo);

    const OpcionesCli::Reemplazo reemplazo = opciones.reemplazo.value_or(
        isatty(STDIN_FILENO) != 0 ? OpcionesCli::Reemplazo::preguntar : OpcionesCli::Reemplazo::nunca);
    LineaDeProgreso linea(rutas.size(), bytes);
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { linea.archivo(indice, ruta); };
    avisos.reemplazar = [&](const std::string& destino) {
        switch (reemplazo) {
        case OpcionesCli::Reemplazo::siempre: return true;
        case OpcionesCli::Reemplazo::nunca: return false;
        case OpcionesCli::Reemplazo::preguntar: linea.terminar(); return preguntarReemplazo(destino);
        }
        return false;
    };
    avisos.progreso = [&](std::int64_t, std::int64_t copiados) { linea.avance(copiados); };
    const ResumenCopia resumen = copiarArchivos(sistema, rutas, opciones.origen, opciones.destino, avisos);
    linea.terminar();

    std::fprintf(stderr, "Copiados %zu de %zu archivos (Tamaño total %s).\n", resumen.copiados, rutas.size(),
                 formatearTamano(resumen.bytesCopiados, regional.separadorDecimal).c_str());
    if (resumen.omitidos > 0)
        std::fprintf(stderr, "Omitidos %zu archivos existentes.\n", resumen.omitidos);
    for (const FalloCopia& fallo : resumen.fallos)
        std::fprintf(stderr, "%s: %s\n", fallo.ruta.c_str(), fallo.motivo.c_str());
    return resumen.fallos.empty() ? 0 : 1;
}
