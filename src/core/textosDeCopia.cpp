/*
 * Builds the user-facing texts of a copy from its summary: the result line, the notes for files
 * skipped on purpose, the failure lines, and the replace question's comparison of sizes and dates.
 * Sizes go through tamano.h and dates through textoFecha.h.
 */
#include "textosDeCopia.h"

#include "tamano.h"
#include "textoFecha.h"

namespace {

// This is the most failure lines shown; any beyond it are replaced by one "..." line.
constexpr std::size_t fallosMostrados = 20;

} // namespace

std::string lineasDeFallos(const std::vector<FalloCopia>& fallos)
{
    std::vector<RutaConMotivo> lineas;
    // Takes one entry more than is shown, so that the overload below sees more than 20 and adds
    // "..." without converting every failure's reason.
    for (std::size_t i = 0; i < fallos.size() && i <= fallosMostrados; ++i)
        lineas.push_back({fallos[i].ruta, motivoDe(fallos[i].error)});
    return lineasDeFallos(lineas);
}

std::string lineasDeFallos(const std::vector<RutaConMotivo>& fallos)
{
    std::string texto;
    for (std::size_t i = 0; i < fallos.size() && i < fallosMostrados; ++i)
        texto += "\n" + fallos[i].ruta + ": " + fallos[i].motivo;
    if (fallos.size() > fallosMostrados)
        texto += "\n...";
    return texto;
}

std::vector<std::string> notasDeCopia(const ResumenCopia& resumen)
{
    std::vector<std::string> notas;
    if (resumen.mismoArchivo > 0)
        notas.push_back("Omitidos " + std::to_string(resumen.mismoArchivo)
                        + " archivos: el destino es el mismo archivo que el origen.");
    if (resumen.destinoDentroDelOrigen)
        notas.push_back("La carpeta de destino está dentro de la de origen: sus archivos no se copian otra vez.");
    if (resumen.origenDentroDelDestino)
        notas.push_back("La carpeta de origen está dentro de la de destino: no se escribe nada dentro de ella.");
    if (resumen.sinPermisos)
        notas.push_back("El destino no guarda los permisos de los archivos.");
    if (resumen.sinAtributos)
        notas.push_back("El destino no guarda las listas de acceso ni los atributos extendidos de los archivos.");
    return notas;
}

std::string textoResumen(const ResumenCopia& resumen, std::size_t total, const std::string& separadorDecimal)
{
    // A stopped copy reports only its count and omits the bytes and other parts.
    if (resumen.detenida)
        return "Copia cancelada: " + std::to_string(resumen.copiados) + " de " + std::to_string(total)
               + " archivos copiados.";
    std::string texto = "Copiados " + std::to_string(resumen.copiados) + " de " + std::to_string(total) + " archivos ("
                        + tamanoEnFrase(resumen.bytesCopiados, separadorDecimal) + ").";
    // Example: 3 copied of 5, 1536 bytes, 2 up to date, everything else zero, gives "Copiados 3 de
    // 5 archivos (1,5 KB). Al día: 2."
    const std::pair<const char*, std::size_t> partes[] = {
        {"Al día", resumen.alDia},
        {"Conservados", resumen.omitidos},
        {"No son archivos comunes", resumen.noComunes},
        {"Con errores", resumen.fallos.size()}};
    for (const auto& [nombre, cantidad] : partes)
        if (cantidad > 0)
            texto += std::string(" ") + nombre + ": " + std::to_string(cantidad) + ".";
    return texto;
}

std::string textoComparacion(const ArchivoExistente& existente, const ConfiguracionRegional& regional)
{
    const auto describir = [&](std::int64_t tamano, Instante modificado) {
        const auto fecha = fechaArchivo(modificado);
        // A modification instant with no calendar date shows as "?".
        return formatearTamano(tamano, regional.separadorDecimal) + ", " + (fecha ? textoFechaHora(*fecha, regional) : "?");
    };
    return "Existente: " + describir(existente.tamanoExistente, existente.modificadoExistente)
           + " — Nuevo: " + describir(existente.tamanoNuevo, existente.modificadoNuevo);
}
