#include "planCopia.h"

#include "decision.h"
#include "rutas.h"
#include "tamano.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

std::optional<std::int64_t> espacioLibreEn(std::string carpeta)
{
    struct statvfs datos {};
    while (statvfs(carpeta.c_str(), &datos) != 0) {
        const std::string arriba = carpetaDeRuta(carpeta, estiloNativo);
        if (arriba.empty() || arriba == carpeta)
            return std::nullopt;
        carpeta = arriba;
    }
    return static_cast<std::int64_t>(datos.f_bavail) * static_cast<std::int64_t>(datos.f_frsize);
}

} // namespace

PlanCopia planearCopia(const std::vector<std::string>& rutas, const std::string& origen, const std::string& destino,
                       const std::function<void()>& ceder)
{
    PlanCopia plan;
    ResolucionDeTiempos resoluciones;
    for (const std::string& ruta : rutas) {
        if (ceder)
            ceder();
        struct stat fuente {};
        if (stat(ruta.c_str(), &fuente) != 0) {
            ++plan.sinLeer;
            continue;
        }
        const std::string lugar = rutaDestino(ruta, origen, destino, estiloNativo);
        // A link or a folder in the way is the copy's failure to tell; here
        // it counts as a file to write.
        struct stat existente {};
        const bool hay = lstat(lugar.c_str(), &existente) == 0 && S_ISREG(existente.st_mode);
        const std::int64_t resolucion = hay ? resoluciones.deRuta(lugar.c_str(), existente) : 1;
        switch (decidir(hay ? &existente : nullptr, fuente, resolucion, ModoReemplazo::preguntar)) {
        case Decision::mismoArchivo: ++plan.mismoArchivo; break;
        case Decision::alDia: ++plan.alDia; break;
        case Decision::copiar:
            ++plan.nuevos;
            plan.bytesAEscribir += fuente.st_size;
            break;
        default:
            ++plan.reemplazos;
            plan.bytesAEscribir += fuente.st_size;
        }
    }
    plan.espacioLibre = espacioLibreEn(destino);
    return plan;
}

std::string textoPlanCopia(const PlanCopia& plan, const std::string& separadorDecimal)
{
    std::string texto = "Nuevos: " + std::to_string(plan.nuevos) + ". A reemplazar o preguntar: "
                        + std::to_string(plan.reemplazos) + ". Al día, se dejan: " + std::to_string(plan.alDia) + ".";
    if (plan.mismoArchivo > 0)
        texto += " Son su propio origen: " + std::to_string(plan.mismoArchivo) + ".";
    if (plan.sinLeer > 0)
        texto += " No se pueden leer: " + std::to_string(plan.sinLeer) + ".";
    // (The size text of zero bytes is empty, as the list shows an empty file.)
    texto += "\nSe escribirán "
             + (plan.bytesAEscribir == 0 ? std::string("0 bytes") : formatearTamano(plan.bytesAEscribir, separadorDecimal));
    if (plan.espacioLibre)
        texto += "; libres en el destino: " + formatearTamano(*plan.espacioLibre, separadorDecimal);
    texto += ".\n";
    if (!plan.cabe())
        texto += "No caben en el destino: faltan " + formatearTamano(plan.bytesAEscribir - *plan.espacioLibre, separadorDecimal)
                 + ".\n";
    return texto;
}
