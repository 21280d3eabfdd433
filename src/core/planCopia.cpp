#include "planCopia.h"

#include "rutas.h"
#include "tamano.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

Instante modificado(const struct stat& datos)
{
    return {datos.st_mtim.tv_sec, static_cast<std::int32_t>(datos.st_mtim.tv_nsec)};
}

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

bool estaAlDia(const ArchivoExistente& existente)
{
    return existente.tamanoExistente == existente.tamanoNuevo
           && existente.modificadoExistente.segundos == existente.modificadoNuevo.segundos;
}

PlanCopia planearCopia(const std::vector<std::string>& rutas, const std::string& origen, const std::string& destino,
                       const std::function<void()>& ceder)
{
    PlanCopia plan;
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
        if (lstat(lugar.c_str(), &existente) != 0 || !S_ISREG(existente.st_mode)) {
            ++plan.nuevos;
            plan.bytesAEscribir += fuente.st_size;
        } else if (existente.st_dev == fuente.st_dev && existente.st_ino == fuente.st_ino) {
            ++plan.mismoArchivo;
        } else if (estaAlDia({lugar, existente.st_size, fuente.st_size, modificado(existente), modificado(fuente)})) {
            ++plan.alDia;
        } else {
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
