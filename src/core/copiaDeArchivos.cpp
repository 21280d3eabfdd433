/*
 * Copies listed files one at a time on one thread and decides what becomes of each. copiar passes
 * each path to copiarFila, which examines the source, finds or makes its destination folder,
 * decides the outcome with decidir and the replace mode, asks the user if needed, and writes
 * through copiarArchivoPosix. A file written whole joins grupo_ and gets its name when the group
 * fills, when descriptors or space run short, or at the final nombrarGrupo(true), which callers
 * must make after the last copiar. Failures go through fallar, which either lists them or ends the
 * copy for every thread through the shared terminada_ flag.
 */
#include "copiaDeArchivos.h"

#include "atributosDeCopia.h"
#include "motivos.h"
#include "nombresAdmitidos.h"
#include "politicaRecursos.h"
#include "rutas.h"
#include "sistemaArchivos.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>

Copia::Copia(const std::string& origen, const std::string& destino, ArbolDestino& arbol, const AvisosCopia& avisos,
             ResumenCopia& resumen, std::atomic<bool>& terminada, unsigned copiasALaVez)
    : origen_(origen), destino_(destino), arbol_(arbol), avisos_(avisos), resumen_(resumen), terminada_(terminada),
      solapamiento_(origen, arbol), carpetaDeOrigen_(avisos.carpetasVistas), grupo_(copiasALaVez)
{
    // The overlap between source and destination reaches the summary before any file is copied, so
    // it shows even when no file is.
    resumen_.destinoDentroDelOrigen = solapamiento_.destinoDentroDelOrigen();
    resumen_.origenDentroDelDestino = solapamiento_.origenDentroDelDestino();
    // The argument is true only when source and destination do not overlap at all.
    arbol_.limpiarTemporales(!solapamiento_.hay());
    // Copied onto itself, each file is its own copy (mismoArchivo).
    if (const auto raiz = sistemaArchivosPosix().examinar(origen); raiz && !solapamiento_.mismaCarpeta()) {
        carpetaDeOrigen_.agregar(raiz->identidad);
        arbol_.evitar(&carpetaDeOrigen_.abiertas());
    }
}

bool Copia::copiar(const std::string& ruta)
{
    // A listed file that lies inside the destination is counted, not copied; returning true lets
    // the loop go on.
    if (solapamiento_.filaDelDestino(ruta)) {
        ++resumen_.filasDelDestino;
        return true;
    }
    // The comma expression names the pending files before each wait, so their descriptors are
    // freed before the file is tried again.
    ResultadoArchivo resultado = copiarFila(ruta);
    // Out of descriptors, the pending files are put in place and the
    // file waits for one; asked again, it gets the answer it got.
    for (EsperaDeDescriptor espera; resultado.fallido() && faltanDescriptores(resultado.error.numero)
                                    && (nombrarGrupo(), espera.otraVez());)
        resultado = copiarFila(ruta);
    // Cleared only after the retries, so a file tried again is not asked again, while the next
    // file is.
    respuestaDeLaFila_.reset();
    switch (resultado.estado) {
    case ResultadoArchivo::Estado::pendiente:
        // Both flags only ever go from false to true across the files.
        resumen_.sinPermisos = resumen_.sinPermisos || resultado.sinPermisos;
        resumen_.sinAtributos = resumen_.sinAtributos || resultado.sinAtributos;
        grupo_.agregar(std::move(*resultado.pendiente));
        if (grupo_.lleno())
            nombrarGrupo();
        break;
    case ResultadoArchivo::Estado::fallido: fallar(ruta, resultado.error); break;
    case ResultadoArchivo::Estado::omitido: break;
    // Only a stop returns false, which ends the caller's loop over the paths.
    case ResultadoArchivo::Estado::detenido: return false;
    }
    return true;
}

void Copia::nombrarGrupo(bool ultimo)
{
    grupo_.confirmar(
        [this](const ArchivoPendiente& archivo, const std::optional<ErrorCopia>& error) {
            // A name taken at naming time (EEXIST) is reported as a case twin only when
            // gemeloAlNombrar finds one; any other error is listed as it came.
            if (!error)
                contarCopiado(archivo.bytes);
            else if (error->numero == EEXIST && gemeloAlNombrar(archivo))
                fallar(archivo.ruta, errorPropio(FalloPropio::gemeloDeMayusculas));
            else
                fallar(archivo.ruta, *error);
        },
        ultimo);
    // A mode that waited for the folder's files reaches the storage too
    // before the copy says it is done.
    if (ultimo)
        for (auto& [carpeta, modo] : std::exchange(modosAlFinal_, {}))
            if (fchmod(carpeta.numero(), modo) == 0)
                fsync(carpeta.numero());
}

ResultadoArchivo Copia::copiarFila(const std::string& ruta)
{
    const auto fallido = [](ErrorCopia error) {
        return ResultadoArchivo{ResultadoArchivo::Estado::fallido, error, 0, std::nullopt};
    };
    const auto omitido = [] { return ResultadoArchivo{ResultadoArchivo::Estado::omitido, {}, 0, std::nullopt}; };
    // lugar carries any failure found while reaching the source folder, which examinarOrigen
    // returns first.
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
    // The check runs once per device: a first file on device 5 asks enSistemaDelNucleo, and later
    // files on device 5 reuse the cached answer.
    if (nuevo)
        sistema->second = enSistemaDelNucleo(ruta);
    if (sistema->second)
        return fallido(errorPropio(FalloPropio::noEsArchivoComun));

    // For a relative path "a/b/c.txt", barra is 3, the folder is "a/b" and the name "c.txt"; for
    // "c.txt" the folder is empty, meaning the destination root.
    const std::string_view relativa = rutaRelativa(ruta, origen_, estiloNativo);
    const std::size_t barra = relativa.rfind('/');
    const std::string_view carpetaRelativa = barra == std::string_view::npos ? std::string_view() : relativa.substr(0, barra);
    const std::string nombre(barra == std::string_view::npos ? relativa : relativa.substr(barra + 1));
    // Such a name would address the folder itself or its parent rather than a file inside it.
    if (nombre.empty() || nombre == "." || nombre == "..")
        return fallido(errorPropio(FalloPropio::saleDelDestino));
    ErrorCopia error;
    // Folders made while reaching this one get their source's attributes even when the lookup then
    // fails.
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
    // Also true once another thread has ended the copy, so a long file stops between chunks.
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
    // The destination file system's time resolution, used by decidir to compare times; a missing
    // file takes 1.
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
        // A copy that only looks reports the question but neither asks nor counts the file.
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
        // Checked after the answer, so cancelar or a stop that came while waiting abandons this
        // file too.
        if (detenida())
            return {ResultadoArchivo::Estado::detenido, {}, 0, std::nullopt};
        // responder maps noATodo to no and siATodo to si, so only no skips here; si goes on to
        // replace the existing file.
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

// Reopens the source folder by path, or "." for a bare name, so gemelos_ can compare it with the
// destination folder.
bool Copia::gemeloAlNombrar(const ArchivoPendiente& archivo)
{
    const std::size_t barra = archivo.ruta.rfind('/');
    const std::string carpeta = barra == std::string::npos ? "." : archivo.ruta.substr(0, barra);
    const Descriptor origen(open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return origen.abierto() && gemelos_.nombreDeOtro(archivo.carpeta, origen.numero(), archivo.nombre);
}

void Copia::decidido(const std::string& ruta, DesenlaceArchivo::Tipo tipo, std::int64_t bytes, ErrorCopia error) const
{
    if (avisos_.alDecidir)
        avisos_.alDecidir(ruta, {tipo, error, bytes});
}

// Nothing is written; a refused name fails at once.
ResultadoArchivo Copia::sinEscribir(const std::string& ruta, std::string_view relativa, const std::string& nombre,
                                    bool nuevo, DesenlaceArchivo::Tipo tipo, std::int64_t bytes)
{
    const NombresDelDestino& nombres = arbol_.nombres();
    if (nombres.rechaza(nombre))
        return {ResultadoArchivo::Estado::fallido, errorPropio(FalloPropio::nombreNoAdmitido), 0, std::nullopt};
    // Paths are stored without case: "A.txt" then "a.txt", both new, make the second insert fail
    // as a case twin. A replacement never fails this way.
    if (nombres.ignoraMayusculas && !escritosAlMirar_.insert(sinMayusculas(relativa)).second && nuevo)
        return {ResultadoArchivo::Estado::fallido, errorPropio(FalloPropio::gemeloDeMayusculas), 0, std::nullopt};
    // Counted as copied with its size, like a file that was written.
    decidido(ruta, tipo, bytes);
    contarCopiado(bytes);
    return {ResultadoArchivo::Estado::omitido, {}, 0, std::nullopt};
}

// Owner and extended attributes go on now; the mode is applied at once only with full owner rwx:
// 0755 is set now, 0555 waits with its open descriptor until nombrarGrupo(true).
void Copia::darAtributosDeSuOrigen(ArbolDestino::CarpetaHecha hecha)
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

Reemplazo Copia::responder(const ArchivoExistente& existente)
{
    // The answer for all files wins over a row's answer, which wins over asking.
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

// Only the first thread to set terminada_ records finDelDestino; after that, failures on any
// thread are dropped instead of listed.
void Copia::fallar(const std::string& ruta, const ErrorCopia& error)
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

bool Copia::raizPerdida() const
{
    // Opening the root afresh and reading its file system stats; failing either counts as lost.
    const Descriptor raiz(openat(arbol_.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statvfs datos {};
    return !raiz.abierto() || fstatvfs(raiz.numero(), &datos) != 0;
}

void Copia::contarCopiado(std::int64_t bytes)
{
    ++resumen_.copiados;
    resumen_.bytesCopiados += bytes;
}
