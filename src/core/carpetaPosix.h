#pragma once
// What the POSIX listings share: the flags a folder is opened with, the
// examination of an entry, the entry types of a listing and the test for
// kernel pseudo file systems.
#include "sistemaArchivos.h"

#include <fcntl.h>
#include <sys/stat.h>

inline constexpr int banderasCarpeta = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// The entry of the folder open as carpeta (or of the current folder for
// AT_FDCWD) with that name, links followed; nothing, with the errno in
// error, when it cannot be examined.
std::optional<EstadoEntrada> examinarEn(int carpeta, const char* nombre, int& error);

// The type a listing gives (d_type) as the scan sees it.
TipoListado tipoDe(unsigned char tipo);

// Whether the open folder lies on a kernel pseudo file system.
bool descriptorEnSistemaDelNucleo(int carpeta);

// The identity of what the stat describes.
inline Identidad identidadDe(const struct stat& datos)
{
    return {datos.st_dev, datos.st_ino};
}
