#include "copia.h"

#include "arbolDestino.h"
#include "copiaPosix.h"
#include "dentroDeCarpeta.h"
#include "motivos.h"
#include "reemplazos.h"
#include "rutas.h"
#include "tamano.h"
#include "textoFecha.h"

#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>
#include <sys/stat.h>

namespace {

constexpr std::size_t fallosMostrados = 20;

// Where the source and the destination overlap. A destination inside the
// source: the rows found inside the destination are left out, or every
// copy would nest the last one a level deeper. A source inside the
// destination: nothing is written into the source, whose own files would
// be replaced by others.
class Solapamiento {
public:
    Solapamiento(const std::string& origen, const ArbolDestino& arbol)
    {
        const Descriptor raiz(open(origen.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const auto identidad = raiz.abierto() ? identidadDe(raiz.numero()) : std::nullopt;
        if (!identidad)
            return;
        const Identidad origenId = *identidad;
        mismaCarpeta_ = origenId == arbol.identidad();
        if (mismaCarpeta_)
            return;
        if (DentroDeCarpeta(origenId).contiene(arbol.descriptor()))
            filasDelDestino_.emplace(arbol.identidad(), origenId);
        else if (DentroDeCarpeta(arbol.identidad()).contiene(raiz.numero()))
            escriturasEnElOrigen_.emplace(origenId, arbol.identidad());
    }

    bool hay() const { return mismaCarpeta_ || filasDelDestino_ || escriturasEnElOrigen_; }
    bool destinoDentroDelOrigen() const { return filasDelDestino_.has_value(); }
    bool origenDentroDelDestino() const { return escriturasEnElOrigen_.has_value(); }

    // The row's file lies inside the destination.
    bool filaDelDestino(const std::string& ruta)
    {
        if (!filasDelDestino_)
            return false;
        const std::string carpeta = carpetaDeRuta(ruta, estiloNativo);
        if (carpeta != ultimaCarpeta_) {
            ultimaCarpeta_ = carpeta;
            const Descriptor abierta(open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ultimaDentro_ = abierta.abierto() && filasDelDestino_->contiene(abierta.numero());
        }
        return ultimaDentro_;
    }

    // The destination folder open at descriptor lies inside the source.
    bool escrituraEnElOrigen(int descriptor)
    {
        return escriturasEnElOrigen_ && escriturasEnElOrigen_->contiene(descriptor);
    }

private:
    bool mismaCarpeta_ = false;
    std::optional<DentroDeCarpeta> filasDelDestino_, escriturasEnElOrigen_;
    std::string ultimaCarpeta_;
    bool ultimaDentro_ = false;
};

class Copia {
public:
    // copiasALaVez: how many copies run side by side.
    Copia(const std::string& origen, const std::string& destino, ArbolDestino& arbol, const AvisosCopia& avisos,
          ResumenCopia& resumen, unsigned copiasALaVez = 1)
        : origen_(origen), destino_(destino), arbol_(arbol), avisos_(avisos), resumen_(resumen),
          solapamiento_(origen, arbol), grupo_(copiasALaVez)
    {
        resumen_.destinoDentroDelOrigen = solapamiento_.destinoDentroDelOrigen();
        resumen_.origenDentroDelDestino = solapamiento_.origenDentroDelDestino();
        arbol_.limpiarTemporales(!solapamiento_.hay());
    }

    // False when the copy was stopped in this file.
    bool copiar(const std::string& ruta)
    {
        if (solapamiento_.filaDelDestino(ruta)) {
            ++resumen_.filasDelDestino;
            return true;
        }
        ResultadoArchivo resultado = copiarFila(ruta);
        switch (resultado.estado) {
        case ResultadoArchivo::Estado::pendiente:
            grupo_.agregar(std::move(*resultado.pendiente));
            if (grupo_.lleno())
                nombrarGrupo();
            break;
        case ResultadoArchivo::Estado::fallido: resumen_.fallos.push_back({ruta, resultado.error}); break;
        case ResultadoArchivo::Estado::omitido: break;
        case ResultadoArchivo::Estado::detenido: return false;
        }
        return true;
    }

    // The files written whole get their names; ultimo: the copy ends, and
    // their names too reach the storage.
    void nombrarGrupo(bool ultimo = false)
    {
        grupo_.confirmar(
            [this](const ArchivoPendiente& archivo, const std::optional<ErrorCopia>& error) {
                if (!error)
                    contarCopiado(archivo.bytes);
                else
                    resumen_.fallos.push_back({archivo.ruta, *error});
            },
            ultimo);
    }

private:
    ResultadoArchivo copiarFila(const std::string& ruta)
    {
        const auto fallido = [](ErrorCopia error) {
            return ResultadoArchivo{ResultadoArchivo::Estado::fallido, error, 0, std::nullopt};
        };
        const auto omitido = [] { return ResultadoArchivo{ResultadoArchivo::Estado::omitido, {}, 0, std::nullopt}; };
        const LugarDeOrigen lugar = carpetaDeOrigen_.lugar(ruta);
        struct stat origen {};
        if (const auto error = examinarOrigen(lugar, origen))
            return fallido(*error);
        // A file of /proc or /sys (reached through a link) is no data: asked
        // once per file system.
        const auto [sistema, nuevo] = delNucleo_.try_emplace(origen.st_dev, false);
        if (nuevo)
            sistema->second = enSistemaDelNucleo(ruta);
        if (sistema->second)
            return fallido(errorPropio(FalloPropio::noEsArchivoComun));

        const std::string_view relativa = rutaRelativa(ruta, origen_, estiloNativo);
        const std::size_t barra = relativa.rfind('/');
        const std::string_view carpetaRelativa = barra == std::string_view::npos ? std::string_view() : relativa.substr(0, barra);
        const std::string nombre(barra == std::string_view::npos ? relativa : relativa.substr(barra + 1));
        if (nombre.empty() || nombre == "." || nombre == "..")
            return fallido(errorPropio(FalloPropio::saleDelDestino));
        ErrorCopia error;
        const auto carpeta = arbol_.carpeta(carpetaRelativa, error);
        if (!carpeta)
            return fallido(error);
        if (solapamiento_.escrituraEnElOrigen(carpeta->numero()))
            return omitido();
        const std::function<bool()> detener = [this] { return avisos_.detener && avisos_.detener(); };
        const auto copiarComo = [&](bool reemplaza) {
            ResultadoArchivo resultado =
                copiarArchivoPosix(ruta, lugar, origen, carpeta, nombre, reemplaza, avisos_.progreso, detener);
            // The pending files hold descriptors and space: once they are in
            // place, the file may well go through.
            if (resultado.fallido() && resultado.error.faltanRecursos() && !grupo_.vacio()) {
                nombrarGrupo();
                resultado = copiarArchivoPosix(ruta, lugar, origen, carpeta, nombre, reemplaza, avisos_.progreso, detener);
            }
            return resultado;
        };
        // In a folder this copy made, the name is not examined first: a new
        // file never takes the place of another (a name taken meanwhile is
        // a failure when the file is to get it).
        if (arbol_.ultimaEsNueva())
            return copiarComo(false);

        const EstadoDestino destino = examinarDestino(carpeta->numero(), nombre);
        if (destino.tipo == EstadoDestino::Tipo::fallido)
            return fallido(destino.error);
        const bool existe = destino.tipo == EstadoDestino::Tipo::archivo;
        if (existe && destino.datos.st_dev == origen.st_dev && destino.datos.st_ino == origen.st_ino) {
            ++resumen_.mismoArchivo;
            return omitido();
        }
        if (existe) {
            const ArchivoExistente existente{
                rutaDestino(ruta, origen_, destino_, estiloNativo), destino.datos.st_size, origen.st_size,
                {destino.datos.st_mtim.tv_sec, static_cast<std::int32_t>(destino.datos.st_mtim.tv_nsec)},
                {origen.st_mtim.tv_sec, static_cast<std::int32_t>(origen.st_mtim.tv_nsec)}};
            if (avisos_.saltarAlDia && existente.tamanoExistente == existente.tamanoNuevo
                && existente.modificadoExistente.segundos == existente.modificadoNuevo.segundos) {
                ++resumen_.alDia;
                return omitido();
            }
            const Reemplazo respuesta = responder(existente);
            // A stop that comes while the question waits answers it.
            if (respuesta == Reemplazo::cancelar || detener())
                return {ResultadoArchivo::Estado::detenido, {}, 0, std::nullopt};
            if (respuesta == Reemplazo::no) {
                ++resumen_.omitidos;
                return omitido();
            }
        }
        return copiarComo(existe);
    }

    // The user's answer, or the one given for all files.
    Reemplazo responder(const ArchivoExistente& existente)
    {
        if (respuestaParaTodos_)
            return *respuestaParaTodos_;
        const Reemplazo respuesta = avisos_.reemplazar(existente);
        if (respuesta == Reemplazo::siATodo || respuesta == Reemplazo::noATodo) {
            respuestaParaTodos_ = respuesta == Reemplazo::siATodo ? Reemplazo::si : Reemplazo::no;
            return *respuestaParaTodos_;
        }
        return respuesta;
    }

    void contarCopiado(std::int64_t bytes)
    {
        ++resumen_.copiados;
        resumen_.bytesCopiados += bytes;
    }

    const std::string& origen_;
    const std::string& destino_;
    ArbolDestino& arbol_;
    const AvisosCopia& avisos_;
    ResumenCopia& resumen_;
    Solapamiento solapamiento_;
    CarpetaDeOrigen carpetaDeOrigen_;
    GrupoPorNombrar grupo_;
    std::optional<Reemplazo> respuestaParaTodos_;
    std::map<dev_t, bool> delNucleo_;
};

} // namespace

ResumenCopia copiarArchivos(const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos)
{
    ResumenCopia resumen;
    ErrorCopia fallo;
    const auto arbol = ArbolDestino::abrir(destino, fallo);
    if (!arbol) {
        resumen.falloDestino = fallo;
        return resumen;
    }
    Copia copia(origen, destino, *arbol, avisos, resumen);
    for (std::size_t i = 0; i < rutas.size(); ++i) {
        if (avisos.detener && avisos.detener()) {
            resumen.detenida = true;
            break;
        }
        if (avisos.alEmpezar)
            avisos.alEmpezar(i, rutas[i]);
        if (!copia.copiar(rutas[i])) {
            resumen.detenida = true;
            break;
        }
    }
    // Files already written whole are still put in place.
    copia.nombrarGrupo(true);
    return resumen;
}

ResumenCopia copiarEnParalelo(const TomarRuta& tomar, unsigned hilos, const std::string& origen,
                              const std::string& destino, const AvisosCopia& avisos)
{
    // A few at most: each holds descriptors, and the disk is shared.
    hilos = std::clamp(hilos, 1u, 4u);
    std::vector<ResumenCopia> partes(hilos);
    // Each failure's place among all, in the order they happened.
    std::atomic<std::size_t> siguienteFallo = 0;
    std::vector<std::vector<std::size_t>> ordenDeFallos(hilos);
    const auto limpias = std::make_shared<CarpetasLimpias>();
    const auto copiarEnHilo = [&](unsigned hilo) {
        ResumenCopia& parte = partes[hilo];
        const auto contarFallos = [&] {
            while (ordenDeFallos[hilo].size() < parte.fallos.size())
                ordenDeFallos[hilo].push_back(siguienteFallo++);
        };
        ErrorCopia fallo;
        const auto arbol = ArbolDestino::abrir(destino, fallo, limpias);
        if (!arbol) {
            parte.falloDestino = fallo;
            return;
        }
        Copia copia(origen, destino, *arbol, avisos, parte, hilos);
        for (std::string ruta; tomar(ruta);) {
            if (avisos.detener && avisos.detener()) {
                parte.detenida = true;
                break;
            }
            const bool seguir = copia.copiar(ruta);
            contarFallos();
            if (!seguir) {
                parte.detenida = true;
                break;
            }
        }
        copia.nombrarGrupo(true);
        contarFallos();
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
    ResumenCopia resumen;
    // The destination failed only where no thread could open it.
    resumen.falloDestino = partes.front().falloDestino;
    std::vector<std::pair<std::size_t, FalloCopia>> fallos;
    for (unsigned hilo = 0; hilo < iniciados; ++hilo) {
        const ResumenCopia& parte = partes[hilo];
        if (!parte.falloDestino)
            resumen.falloDestino.reset();
        resumen.copiados += parte.copiados;
        resumen.omitidos += parte.omitidos;
        resumen.alDia += parte.alDia;
        resumen.mismoArchivo += parte.mismoArchivo;
        resumen.filasDelDestino += parte.filasDelDestino;
        resumen.bytesCopiados += parte.bytesCopiados;
        resumen.detenida = resumen.detenida || parte.detenida;
        resumen.destinoDentroDelOrigen = resumen.destinoDentroDelOrigen || parte.destinoDentroDelOrigen;
        resumen.origenDentroDelDestino = resumen.origenDentroDelDestino || parte.origenDentroDelDestino;
        for (std::size_t i = 0; i < parte.fallos.size(); ++i)
            fallos.emplace_back(ordenDeFallos[hilo][i], parte.fallos[i]);
    }
    std::sort(fallos.begin(), fallos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [orden, fallo] : fallos)
        resumen.fallos.push_back(std::move(fallo));
    return resumen;
}

std::string lineasDeFallos(const std::vector<FalloCopia>& fallos)
{
    std::vector<RutaConMotivo> lineas;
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
    return notas;
}

std::string textoResumen(const ResumenCopia& resumen, std::size_t total, const std::string& separadorDecimal)
{
    if (resumen.detenida)
        return "Copia cancelada: " + std::to_string(resumen.copiados) + " de " + std::to_string(total)
               + " archivos copiados.";
    std::string texto = "Copiados " + std::to_string(resumen.copiados) + " de " + std::to_string(total) + " archivos ("
                        + tamanoEnFrase(resumen.bytesCopiados, separadorDecimal) + ").";
    const std::pair<const char*, std::size_t> partes[] = {
        {"Al día", resumen.alDia}, {"Conservados", resumen.omitidos}, {"Con errores", resumen.fallos.size()}};
    for (const auto& [nombre, cantidad] : partes)
        if (cantidad > 0)
            texto += std::string(" ") + nombre + ": " + std::to_string(cantidad) + ".";
    return texto;
}

std::string textoComparacion(const ArchivoExistente& existente, const ConfiguracionRegional& regional)
{
    const auto describir = [&](std::int64_t tamano, Instante modificado) {
        const auto fecha = fechaArchivo(modificado);
        return formatearTamano(tamano, regional.separadorDecimal) + ", " + (fecha ? textoFechaHora(*fecha, regional) : "?");
    };
    return "Existente: " + describir(existente.tamanoExistente, existente.modificadoExistente)
           + " — Nuevo: " + describir(existente.tamanoNuevo, existente.modificadoNuevo);
}
