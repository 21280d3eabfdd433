#pragma once
// What the POSIX listings share: the flags a folder is opened with, the
// reading of a listing's records, the examination of an entry, the entry
// types of a listing and the test for kernel pseudo file systems.
#include "sistemaArchivos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>

inline constexpr int banderasCarpeta = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// The record at posicion of a block getdents64 filled; posicion moves past it.
inline const dirent64& registroEn(const char* bloque, std::size_t& posicion)
{
    const auto* registro = reinterpret_cast<const dirent64*>(bloque + posicion);
    posicion += registro->d_reclen;
    return *registro;
}

// The records of an open folder's listing ("." and ".." among them), read
// straight from its descriptor in large blocks (one getdents64 for most
// folders); the descriptor stays its owner's.
class RegistrosDeCarpeta {
public:
    explicit RegistrosDeCarpeta(int carpeta) : carpeta_(carpeta) {}
    RegistrosDeCarpeta(const RegistrosDeCarpeta&) = delete;
    RegistrosDeCarpeta& operator=(const RegistrosDeCarpeta&) = delete;

    // The next record, valid until the next call; nullptr at the end or
    // when the listing fails (error() says why).
    const dirent64* siguiente();
    int error() const { return error_; }

private:
    const int carpeta_;
    int error_ = 0;
    alignas(dirent64) std::array<char, 32768> bloque_;
    std::size_t llenos_ = 0;
    std::size_t posicion_ = 0;
};

// The entry of the folder open as carpeta (or of the current folder for
// AT_FDCWD) with that name, links followed; nothing, with the errno in
// error, when it cannot be examined.
std::optional<EstadoEntrada> examinarEn(int carpeta, const char* nombre, int& error);

// The type of an entry of the folder open as carpeta, as the scan sees it:
// the listing's own (d_type), asked of the entry itself, without following
// a link, where the file system does not give it.
TipoListado tipoDe(int carpeta, const dirent64& entrada);

// Whether the open folder lies on a kernel pseudo file system.
bool descriptorEnSistemaDelNucleo(int carpeta);

// The identity of what the stat describes.
inline Identidad identidadDe(const struct stat& datos)
{
    return {datos.st_dev, datos.st_ino};
}
