#include "copia.h"

#include "arbolDestino.h"
#include "atributosDeCopia.h"
#include "copiaPosix.h"
#include "decision.h"
#include "gemelosDeMayusculas.h"
#include "motivos.h"
#include "nombresAdmitidos.h"
#include "reemplazos.h"
#include "rutas.h"
#include "solapamiento.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

class Copia {
public:
    // copiasALaVez: how many copies run side by side, sharing whether the
    // destination ended the copy.
    Copia(const std::string& origen, const std::string& destino, ArbolDestino& arbol, const AvisosCopia& avisos,
          ResumenCopia& resumen, std::atomic<bool>& terminada, unsigned copiasALaVez)
        : origen_(origen), destino_(destino), arbol_(arbol), avisos_(avisos), resumen_(resumen), terminada_(terminada),
          solapamiento_(origen, arbol), carpetaDeOrigen_(avisos.carpetasVistas), grupo_(copiasALaVez)
    {
        resumen_.destinoDentroDelOrigen = solapamiento_.destinoDentroDelOrigen();
        resumen_.origenDentroDelDestino = solapamiento_.origenDentroDelDestino();
        arbol_.limpiarTemporales(!solapamiento_.hay());
        // Copied onto itself, each file is its own copy (mismoArchivo).
        if (const auto raiz = sistemaArchivosPosix().examinar(origen); raiz && !solapamiento_.mismaCarpeta()) {
            carpetaDeOrigen_.agregar(raiz->identidad);
            arbol_.evitar(&carpetaDeOrigen_.abiertas());
        }
    }

    // False when the copy was stopped in this file.
    bool copiar(const std::string& ruta)
    {
        if (solapamiento_.filaDelDestino(ruta)) {
            ++resumen_.filasDelDestino;
            return true;
        }
        ResultadoArchivo resultado = copiarFila(ruta);
        // Out of descriptors, the pending files are put in place and the
        // file waits for one; asked again, it gets the answer it got.
        for (EsperaDeDescriptor espera; resultado.fallido() && faltanDescriptores(resultado.error.numero)
                                        && (nombrarGrupo(), espera.otraVez());)
            resultado = copiarFila(ruta);
        respuestaDeLaFila_.reset();
        switch (resultado.estado) {
        case ResultadoArchivo::Estado::pendiente:
            resumen_.sinPermisos = resumen_.sinPermisos || resultado.sinPermisos;
            resumen_.sinAtributos = resumen_.sinAtributos || resultado.sinAtributos;
            grupo_.agregar(std::move(*resultado.pendiente));
            if (grupo_.lleno())
                nombrarGrupo();
            break;
        case ResultadoArchivo::Estado::fallido: fallar(ruta, resultado.error); break;
        case ResultadoArchivo::Estado::omitido: break;
        case ResultadoArchivo::Estado::detenido: return false;
        }
        return true;
    }

    // The copy stops: the front end asks it, or the user cancelled at the
    // replace question.
    bool detenida() const { return cancelada_ || (avisos_.detener && avisos_.detener()); }

    // The destination went away or became read-only, here or on another
    // thread of the copy.
    bool terminada() const { return terminada_; }

    // The files written whole get their names; ultimo: the copy ends, and
    // their names too reach the storage, and the folders that waited for
    // their files get their modes.
    void nombrarGrupo(bool ultimo = false)
    {
        grupo_.confirmar(
            [this](const ArchivoPendiente& archivo, const std::optional<ErrorCopia>& error) {
                if (!error)
                    contarCopiado(archivo.bytes);
                else if (error->numero == EEXIST && gemeloAlNombrar(archivo))
                    fallar(archivo.ruta, errorPropio(FalloPropio::gemeloDeMayusculas));
                else
                    fallar(archivo.ruta, *error);
            },
            ultimo);
        if (ultimo)
            for (auto& [carpeta, modo] : std::exchange(modosAlFinal_, {}))
                fchmod(carpeta.numero(), modo);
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
        if (const auto error = examinarOrigen(lugar, origen)) {
            // A FIFO, socket or device holds no data to back up.
            if (error->propio == FalloPropio::noEsArchivoComun) {
                ++resumen_.noComunes;
                decidido(ruta, DesenlaceArchivo::Tipo::noComun);
                return omitido();
            }
            return fallido(*error);
        }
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
        for (ArbolDestino::CarpetaHecha& hecha : arbol_.tomarHechas())
            darAtributosDeSuOrigen(std::move(hecha));
        if (!carpeta)
            return fallido(error);
        if (arbol_.ultimaEnElOrigen()) {
            resumen_.origenDentroDelDestino = true;
            decidido(ruta, DesenlaceArchivo::Tipo::enElOrigen);
            return omitido();
        }
        const std::function<bool()> detener = [this] { return detenida() || terminada(); };
        const auto copiarComo = [&](bool reemplaza) {
            using enum DesenlaceArchivo::Tipo;
            if (arbol_.soloMira())
                return sinEscribir(ruta, relativa, nombre, !reemplaza, reemplaza ? reemplazar : copiar, origen.st_size);
            decidido(ruta, reemplaza ? reemplazar : copiar, origen.st_size);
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
            return fallido(errorDelNombre(destino.error, nombre));
        const bool existe = destino.tipo == EstadoDestino::Tipo::archivo;
        if (existe && gemelos_.nombreDeOtro(carpeta, lugar.carpeta, nombre))
            return fallido(errorPropio(FalloPropio::gemeloDeMayusculas));
        const std::int64_t resolucion = existe ? resoluciones_.de(carpeta->numero(), destino.datos) : 1;
        using enum DesenlaceArchivo::Tipo;
        switch (decidir(existe ? &destino.datos : nullptr, origen, resolucion, avisos_.modo)) {
        case Decision::mismoArchivo:
            ++resumen_.mismoArchivo;
            decidido(ruta, mismoArchivo);
            return omitido();
        case Decision::alDia:
            ++resumen_.alDia;
            decidido(ruta, alDia);
            return omitido();
        case Decision::conservar:
            ++resumen_.omitidos;
            decidido(ruta, conservar);
            return omitido();
        case Decision::preguntar: {
            if (arbol_.soloMira()) {
                decidido(ruta, preguntar, origen.st_size);
                return omitido();
            }
            const ArchivoExistente existente{
                rutaDestino(ruta, origen_, destino_, estiloNativo), destino.datos.st_size, origen.st_size,
                {destino.datos.st_mtim.tv_sec, static_cast<std::int32_t>(destino.datos.st_mtim.tv_nsec)},
                {origen.st_mtim.tv_sec, static_cast<std::int32_t>(origen.st_mtim.tv_nsec)}};
            const Reemplazo respuesta = responder(existente);
            // Cancelling is the copy's stop; a stop that comes while the
            // question waits answers it.
            cancelada_ = cancelada_ || respuesta == Reemplazo::cancelar;
            if (detenida())
                return {ResultadoArchivo::Estado::detenido, {}, 0, std::nullopt};
            if (respuesta == Reemplazo::no) {
                ++resumen_.omitidos;
                return omitido();
            }
            break;
        }
        case Decision::copiar:
        case Decision::reemplazar: break;
        }
        return copiarComo(existe);
    }

    // The name a file was to get was taken meanwhile by its case twin.
    bool gemeloAlNombrar(const ArchivoPendiente& archivo)
    {
        const std::size_t barra = archivo.ruta.rfind('/');
        const std::string carpeta = barra == std::string::npos ? "." : archivo.ruta.substr(0, barra);
        const Descriptor origen(open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return origen.abierto() && gemelos_.nombreDeOtro(archivo.carpeta, origen.numero(), archivo.nombre);
    }

    void decidido(const std::string& ruta, DesenlaceArchivo::Tipo tipo, std::int64_t bytes = 0, ErrorCopia error = {}) const
    {
        if (avisos_.alDecidir)
            avisos_.alDecidir(ruta, {tipo, error, bytes});
    }

    // A copy that only looks: where the copy would write the file, the
    // destination may be known to refuse its name, or to give it to its
    // twin of another case that this copy wrote first; else it counts as
    // copied.
    ResultadoArchivo sinEscribir(const std::string& ruta, std::string_view relativa, const std::string& nombre,
                                 bool nuevo, DesenlaceArchivo::Tipo tipo, std::int64_t bytes)
    {
        const NombresDelDestino& nombres = arbol_.nombres();
        if (nombres.rechaza(nombre))
            return {ResultadoArchivo::Estado::fallido, errorPropio(FalloPropio::nombreNoAdmitido), 0, std::nullopt};
        std::string plegada(relativa);
        std::transform(plegada.begin(), plegada.end(), plegada.begin(),
                       [](unsigned char letra) { return letra >= 'A' && letra <= 'Z' ? letra - 'A' + 'a' : letra; });
        if (nombres.ignoraMayusculas && !escritosAlMirar_.insert(std::move(plegada)).second && nuevo)
            return {ResultadoArchivo::Estado::fallido, errorPropio(FalloPropio::gemeloDeMayusculas), 0, std::nullopt};
        decidido(ruta, tipo, bytes);
        contarCopiado(bytes);
        return {ResultadoArchivo::Estado::omitido, {}, 0, std::nullopt};
    }

    // A folder the copy made takes the owner, attributes and mode of its
    // source folder; a mode that takes away the owner's writing or entering
    // waits for the end of the copy, or its files could not be written.
    void darAtributosDeSuOrigen(ArbolDestino::CarpetaHecha hecha)
    {
        const std::string ruta = origen_ + "/" + hecha.relativa;
        const Descriptor fuente = carpetaDeOrigen_.abrir(ruta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat datos {};
        if (!fuente.abierto() || fstat(fuente.numero(), &datos) != 0 || !hecha.carpeta.abierto())
            return;
        resumen_.sinPermisos = !copiarDueno(datos, hecha.carpeta.numero()) || resumen_.sinPermisos;
        resumen_.sinAtributos = !copiarAtributosExtendidos(fuente.numero(), hecha.carpeta.numero()) || resumen_.sinAtributos;
        const mode_t modo = modoDeCopia(datos, hecha.carpeta.numero());
        if ((modo & S_IRWXU) == S_IRWXU)
            fchmod(hecha.carpeta.numero(), modo);
        else
            modosAlFinal_.emplace_back(std::move(hecha.carpeta), modo);
    }

    // The user's answer, or the one given for all files.
    Reemplazo responder(const ArchivoExistente& existente)
    {
        if (respuestaParaTodos_)
            return *respuestaParaTodos_;
        if (respuestaDeLaFila_)
            return *respuestaDeLaFila_;
        const Reemplazo respuesta = *(respuestaDeLaFila_ = avisos_.reemplazar(existente));
        if (respuesta == Reemplazo::siATodo || respuesta == Reemplazo::noATodo) {
            respuestaParaTodos_ = respuesta == Reemplazo::siATodo ? Reemplazo::si : Reemplazo::no;
            return *respuestaParaTodos_;
        }
        return respuesta;
    }

    // A failure goes to the list, but the destination gone or read-only
    // ends the copy with one message instead of one line per file.
    void fallar(const std::string& ruta, const ErrorCopia& error)
    {
        // EIO is the whole destination's only when its root fails too.
        const bool final = error.terminaLaCopia()
                           || (error.numero == EIO && error.fase != FaseCopia::origen && raizPerdida());
        if (final && !terminada_.exchange(true))
            resumen_.finDelDestino = error;
        else if (!final && !terminada_) {
            resumen_.fallos.push_back({ruta, error});
            decidido(ruta, DesenlaceArchivo::Tipo::fallar, 0, error);
        }
    }

    // The destination's root answers EIO too: a new folder cannot be
    // opened below it, nor its attributes read.
    bool raizPerdida() const
    {
        const Descriptor raiz(openat(arbol_.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct statvfs datos {};
        return !raiz.abierto() || fstatvfs(raiz.numero(), &datos) != 0;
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
    std::atomic<bool>& terminada_;
    ResolucionDeTiempos resoluciones_;
    GemelosDeMayusculas gemelos_;
    // The paths a copy that only looks would have written, without case.
    std::unordered_set<std::string> escritosAlMirar_;
    Solapamiento solapamiento_;
    CarpetaDeOrigen carpetaDeOrigen_;
    GrupoPorNombrar grupo_;
    std::optional<Reemplazo> respuestaParaTodos_;
    // The answer for the file being copied, kept while it is tried again.
    std::optional<Reemplazo> respuestaDeLaFila_;
    bool cancelada_ = false;
    std::vector<std::pair<Descriptor, mode_t>> modosAlFinal_;
    std::map<dev_t, bool> delNucleo_;
};

// The failures of the copies side by side, in the order they happened.
class FallosEnOrden {
public:
    // Takes the failures the part has gathered since the last time.
    void tomarDe(ResumenCopia& parte)
    {
        if (parte.fallos.empty())
            return;
        const std::lock_guard cierre(mutex_);
        std::move(parte.fallos.begin(), parte.fallos.end(), std::back_inserter(fallos_));
        parte.fallos.clear();
    }

    std::vector<FalloCopia> fallos() { return std::move(fallos_); }

private:
    std::mutex mutex_;
    std::vector<FalloCopia> fallos_;
};

// The one copy loop: each of the threads takes the next paths when it is
// free; with one thread the calling one copies alone, in order.
// soloMirar: the destination is only looked at (simularCopia).
ResumenCopia copiarConHilos(const TomarRutas& tomar, unsigned hilos, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos, bool soloMirar = false)
{
    std::vector<ResumenCopia> partes(hilos);
    FallosEnOrden fallos;
    const auto limpias = std::make_shared<CarpetasLimpias>();
    std::atomic<bool> terminada = false;
    const auto copiarEnHilo = [&](unsigned hilo) {
        ResumenCopia& parte = partes[hilo];
        ErrorCopia fallo;
        const auto arbol = soloMirar ? ArbolDestino::abrirParaMirar(destino, fallo) : ArbolDestino::abrir(destino, fallo, limpias);
        if (!arbol) {
            parte.falloDestino = fallo;
            return;
        }
        Copia copia(origen, destino, *arbol, avisos, parte, terminada, hilos);
        std::size_t indice = 0;
        // False when the copy stops or ends in this file.
        const auto copiarUna = [&](const std::string& ruta) {
            if (copia.detenida()) {
                parte.detenida = true;
                return false;
            }
            if (avisos.alEmpezar)
                avisos.alEmpezar(indice++, ruta);
            const bool seguir = copia.copiar(ruta);
            fallos.tomarDe(parte);
            if (!seguir)
                parte.detenida = !copia.terminada();
            return seguir && !copia.terminada();
        };
        for (std::vector<std::string> rutas; !copia.terminada() && tomar(rutas);)
            if (!std::all_of(rutas.begin(), rutas.end(), copiarUna))
                break;
        // Files already written whole are still put in place.
        copia.nombrarGrupo(true);
        fallos.tomarDe(parte);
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
    ResumenCopia resumen = std::move(partes.front());
    for (unsigned hilo = 1; hilo < iniciados; ++hilo)
        resumen += partes[hilo];
    resumen.fallos = fallos.fallos();
    return resumen;
}

// The paths all at once, in their order.
TomarRutas tomarEnOrden(const std::vector<std::string>& rutas)
{
    return [&rutas, tomadas = false](std::vector<std::string>& todas) mutable {
        todas = std::exchange(tomadas, true) ? std::vector<std::string>() : rutas;
        return !todas.empty();
    };
}

} // namespace

ResumenCopia copiarArchivos(const std::vector<std::string>& rutas, const std::string& origen,
                            const std::string& destino, const AvisosCopia& avisos)
{
    return copiarConHilos(tomarEnOrden(rutas), 1, origen, destino, avisos);
}

ResumenCopia simularCopia(const std::vector<std::string>& rutas, const std::string& origen,
                          const std::string& destino, const AvisosCopia& avisos)
{
    return copiarConHilos(tomarEnOrden(rutas), 1, origen, destino, avisos, true);
}

ResumenCopia copiarEnParalelo(const TomarRutas& tomar, unsigned hilos, const std::string& origen,
                              const std::string& destino, const AvisosCopia& avisos)
{
    hilos = std::max(hilos, 1u);
    AvisosCopia enHilos = avisos;
    enHilos.alEmpezar = nullptr;
    return copiarConHilos(tomar, hilos, origen, destino, enHilos);
}
