/*
 * Finds what a copy would do by running simularCopia in ask mode, counting each file's outcome in
 * the alDecidir callback and summing its bytes, and then asks statvfs for the room free at the
 * destination. textoPlanCopia turns the counts into the lines that are shown.
 */
#include "planCopia.h"

#include "rutas.h"
#include "tamano.h"

#include <sys/statvfs.h>

namespace {

// Climbs on any statvfs failure: for /media/usb/nueva/sub it tries /media/usb/nueva and then
// /media/usb. It gives nothing once carpetaDeRuta returns an empty path or the same path. The room
// is the count of blocks free to unprivileged users times the fragment size, for example 1000 ×
// 4096 = 4,096,000 bytes.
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
    AvisosCopia avisos;
    // In ask mode, files that would be replaced come back as preguntar and are counted with
    // reemplazos.
    avisos.modo = ModoReemplazo::preguntar;
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    if (ceder)
        avisos.alEmpezar = [&ceder](std::size_t, const std::string&) { ceder(); };
    avisos.alDecidir = [&plan](const std::string&, const DesenlaceArchivo& desenlace) {
        using enum DesenlaceArchivo::Tipo;
        switch (desenlace.tipo) {
        case copiar: ++plan.nuevos; break;
        case reemplazar:
        case preguntar: ++plan.reemplazos; break;
        case alDia:
        case conservar: ++plan.alDia; break;
        case mismoArchivo: ++plan.mismoArchivo; break;
        case noComun:
        case enElOrigen: ++plan.dejados; break;
        // A failure in the source phase counts as unreadable; a failure in any other phase counts
        // as one the copy will hit.
        case fallar: ++(desenlace.error.fase == FaseCopia::origen ? plan.sinLeer : plan.fallaran); break;
        }
        plan.bytesAEscribir += desenlace.bytes;
    };
    simularCopia(rutas, origen, destino, avisos);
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
    if (plan.fallaran > 0)
        texto += " No se podrán copiar: " + std::to_string(plan.fallaran) + ".";
    if (plan.dejados > 0)
        texto += " Se dejan fuera: " + std::to_string(plan.dejados) + ".";
    // (The size text of zero bytes is empty, as the list shows an empty file.)
    texto += "\nSe escribirán "
             + (plan.bytesAEscribir == 0 ? std::string("0 bytes") : formatearTamano(plan.bytesAEscribir, separadorDecimal));
    if (plan.espacioLibre)
        texto += "; libres en el destino: " + formatearTamano(*plan.espacioLibre, separadorDecimal);
    texto += ".\n";
    // cabe is false only when espacioLibre is set and smaller than the bytes, so the dereference
    // holds and the difference is positive.
    if (!plan.cabe())
        texto += "No caben en el destino: faltan " + formatearTamano(plan.bytesAEscribir - *plan.espacioLibre, separadorDecimal)
                 + ".\n";
    return texto;
}
