#include "motivos.h"

#include <cerrno>

std::string motivoDeError(int numero, FaseCopia fase)
{
    if (numero == ENOENT)
        return fase == FaseCopia::origen ? "No existe el archivo de origen" : "No existe la carpeta de destino";
    return textoDeError(numero);
}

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
    default: return "Error del sistema número " + std::to_string(numero);
    }
}
