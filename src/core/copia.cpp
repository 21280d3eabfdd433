#include "copia.h"

#include "rutas.h"

namespace {

constexpr std::size_t fallosMostrados = 20;

} // namespace

ResumenCopia copiarArchivos(SistemaArchivos& sistema, const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos)
{
    ResumenCopia resumen;
    std::string carpetaLista; // the last folder known to exist: files come grouped by folder
    for (std::size_t i = 0; i < rutas.size(); ++i) {
        const std::string& ruta = rutas[i];
        const std::string rutaDeCopia = rutaDestino(ruta, origen, destino, estiloNativo);
        avisos.alEmpezar(i, ruta);

        // A file that exists is replaced only when the user says so; the
        // source itself (destination folder equal to the source) is not asked about.
        const auto estadoDestino = sistema.examinar(rutaDeCopia);
        if (estadoDestino && !estadoDestino->esCarpeta) {
            const auto estadoOrigen = sistema.examinar(ruta);
            const bool mismoArchivo = estadoOrigen && estadoOrigen->identidad == estadoDestino->identidad;
            if (!mismoArchivo && !avisos.reemplazar(rutaDeCopia)) {
                ++resumen.omitidos;
                continue;
            }
        }
        const std::string carpeta = carpetaDeRuta(rutaDeCopia, estiloNativo);
        if (!carpeta.empty() && carpeta != carpetaLista) {
            if (!sistema.existeCarpeta(carpeta))
                crearCarpetas(carpeta, sistema, estiloNativo);
            carpetaLista = carpeta;
        }

        std::int64_t bytes = 0;
        const ResultadoCopia resultado = sistema.copiar(ruta, rutaDeCopia, [&](std::int64_t total, std::int64_t copiados) {
            bytes = copiados;
            avisos.progreso(total, copiados);
        });
        if (resultado.correcto) {
            ++resumen.copiados;
            resumen.bytesCopiados += bytes;
        } else {
            resumen.fallos.push_back({ruta, resultado.motivo});
        }
    }
    return resumen;
}

std::string textoDeFallos(const ResumenCopia& resumen, std::size_t total)
{
    std::string texto = "Copia de archivos finalizada con errores: " + std::to_string(resumen.fallos.size()) + " de "
                        + std::to_string(total) + " archivos no se pudieron copiar.";
    for (std::size_t i = 0; i < resumen.fallos.size() && i < fallosMostrados; ++i)
        texto += "\n" + resumen.fallos[i].ruta + ": " + resumen.fallos[i].motivo;
    if (resumen.fallos.size() > fallosMostrados)
        texto += "\n...";
    return texto;
}
