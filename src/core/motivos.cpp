/*
 * Turns a copy's failures into Spanish text. motivoDe chooses among a failure of our own, a
 * missing file named by its phase, and textoDeError's fixed text per errno, which falls back to
 * the system's text in the user's language. faltanRecursos and terminaLaCopia sort errnos into
 * failures worth retrying and failures that end the copy.
 */
#include "motivos.h"

#include <cerrno>
#include <clocale>
#include <cstring>

namespace {

// The system's text for an errno in the language of the user's locale
// (LC_MESSAGES, read once), written in UTF-8 as every text of the program.
std::string textoDelSistema(int numero)
{
    // The lambda runs once, as the static is initialized. It takes a UTF-8 character type
    // (C.UTF-8, else the environment's), lays the user's LC_MESSAGES over it, and falls back step
    // by step to the plain C locale.
    static const locale_t idioma = [] {
        const locale_t ninguno = static_cast<locale_t>(0);
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", ninguno);
        if (utf8 == ninguno)
            utf8 = newlocale(LC_CTYPE_MASK, "", ninguno);
        const locale_t delUsuario = newlocale(LC_MESSAGES_MASK, "", utf8);
        return delUsuario != ninguno ? delUsuario : utf8 != ninguno ? utf8 : newlocale(LC_ALL_MASK, "C", ninguno);
    }();
    // The text strerror_l gives is copied into the returned string.
    return strerror_l(numero, idioma);
}

// ninguno gives "", but motivoDe only calls this when propio is not ninguno.
const char* textoPropio(FalloPropio fallo)
{
    switch (fallo) {
    case FalloPropio::enlaceEnDestino: return "Una parte de la ruta de destino es un enlace simbólico.";
    case FalloPropio::origenCambiado: return "El archivo de origen cambió durante la copia.";
    case FalloPropio::carpetaDeOrigenCambiada: return "La carpeta de origen cambió durante la copia.";
    case FalloPropio::noEsArchivoComun: return "No es un archivo común";
    case FalloPropio::destinoNoComun: return "El destino no es un archivo común";
    case FalloPropio::saleDelDestino: return "La ruta sale de la carpeta de destino.";
    case FalloPropio::destinoInmutable: return "El destino está marcado como inmutable (chattr +i).";
    case FalloPropio::destinoSoloAgregar: return "El destino solo admite agregar datos (chattr +a).";
    case FalloPropio::nombreNoAdmitido: return "El destino no admite ese nombre (caracteres como : ? * \" < > | o un punto o espacio al final).";
    case FalloPropio::nombreDemasiadoLargo: return "El nombre es demasiado largo para el destino.";
    case FalloPropio::gemeloDeMayusculas:
        return "El destino no distingue mayúsculas de minúsculas y ese nombre ya lo tiene otro archivo de esta copia.";
    case FalloPropio::faltaLaCarpetaSuperior:
        return "No existe la carpeta que la contiene; puede que el disco no esté conectado.";
    case FalloPropio::ninguno: break;
    }
    return "";
}

} // namespace

// Descriptors (EMFILE per process, ENFILE system-wide) or space and quota.
bool ErrorCopia::faltanRecursos() const
{
    return numero == EMFILE || numero == ENFILE || numero == ENOSPC || numero == EDQUOT;
}

bool ErrorCopia::terminaLaCopia() const
{
    // Only a plain errno outside the origen phase ends the copy. For example, EROFS in destino
    // gives true, while EROFS in origen or any FalloPropio gives false.
    return propio == FalloPropio::ninguno && fase != FaseCopia::origen
           && (numero == ENOTCONN || numero == ECONNABORTED || numero == ENODEV || numero == ESHUTDOWN
               || numero == EROFS);
}

std::string motivoDelFinal(const ErrorCopia& error)
{
    // Meant for errors terminaLaCopia accepted: EROFS gets the read-only text, and every other
    // errno gets the disconnected-destination text.
    if (error.numero == EROFS)
        return "El destino es de solo lectura: la copia se detuvo.";
    return "El destino ya no está disponible (¿se desconectó el disco o el recurso compartido?): la copia se detuvo.";
}

std::string motivoDe(const ErrorCopia& error)
{
    if (error.propio != FalloPropio::ninguno)
        return textoPropio(error.propio);
    // ENOENT is named by its phase: origen means the source file, destino or nombrar the
    // destination folder; reemplazar falls through to the generic "No existe".
    if (error.numero == ENOENT && error.fase == FaseCopia::origen)
        return "No existe el archivo de origen";
    if (error.numero == ENOENT && (error.fase == FaseCopia::destino || error.fase == FaseCopia::nombrar))
        return "No existe la carpeta de destino";
    return textoDeError(error.numero);
}

// Several errnos share one text: EACCES and EPERM, EMFILE and ENFILE, ENXIO and ENODEV, EINVAL and
// EOPNOTSUPP.
std::string textoDeError(int numero)
{
    switch (numero) {
    case ENOENT: return "No existe";
    case EACCES:
    case EPERM: return "Permiso denegado";
    case ENOSPC: return "No queda espacio en el disco";
    case EDQUOT: return "Se superó la cuota de disco";
    case EFBIG: return "El archivo es demasiado grande para el destino";
    case EROFS: return "El destino es de solo lectura";
    case EISDIR: return "El destino es una carpeta";
    case ENOTDIR: return "Una parte de la ruta no es una carpeta";
    case ENAMETOOLONG: return "La ruta es demasiado larga";
    case EIO: return "Error de lectura o escritura en el disco";
    case ELOOP: return "Demasiados enlaces en la ruta";
    case EEXIST: return "Apareció otro archivo con ese nombre durante la copia";
    case EMFILE:
    case ENFILE: return "Demasiados archivos abiertos";
    case ENOMEM: return "No hay memoria suficiente";
    case ENXIO:
    case ENODEV: return "El dispositivo no está disponible";
    case ESTALE: return "El archivo ya no está disponible en el servidor";
    case ETXTBSY: return "El archivo está en uso";
    case EBUSY: return "El recurso está ocupado";
    case EINVAL:
    case EOPNOTSUPP: return "El sistema de archivos no admite la operación";
    case EMLINK: return "Demasiados enlaces o carpetas en la carpeta";
    case EXDEV: return "El archivo está en otro sistema de archivos";
    case EAGAIN: return "El recurso no está disponible por ahora";
    // Any errno not listed here gets the system's own text.
    default: return textoDelSistema(numero);
    }
}
