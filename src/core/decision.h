#pragma once
// What the copy does with one listed file at its destination, decided from
// what stands there and the replace mode. The copy, the window's plan and
// the dry run all decide by it, so they never disagree.
//
// "Up to date" is the same size and the same modification time as the
// destination keeps it: each file system stores times at its own
// resolution (FAT 2 s, exFAT 10 ms, NTFS 100 ns, ext4, btrfs and xfs 1 ns,
// sshfs whole seconds), so the source's time, cut to that resolution (or
// rounded up, as some drivers do), is what a copy made by us shows there.
#include <cstdint>
#include <map>
#include <sys/stat.h>

enum class ModoReemplazo {
    preguntar, // ask about each existing file that is not up to date
    cambiados, // replace those not up to date, leave the rest
    siempre,   // replace every existing file
    nunca      // replace none
};

enum class Decision { copiar, reemplazar, preguntar, alDia, conservar, mismoArchivo };

// The resolution of modification times, in nanoseconds, of the file system
// that holds an existing destination file (kernel file systems by their
// kind; FUSE, shares and the rest by the finest grid the file's own time
// sits on), each file system asked once.
class ResolucionDeTiempos {
public:
    // carpeta: an open folder of that file system; existente: the file there.
    std::int64_t de(int carpeta, const struct stat& existente);
    // The same for the file at ruta.
    std::int64_t deRuta(const char* ruta, const struct stat& existente);

private:
    template <typename Consultar>
    std::int64_t resolucion(const struct stat& existente, const Consultar& consultar);

    std::map<dev_t, std::int64_t> porSistema_; // 0: read from each file's time
};

// The destination's time is the source's at that resolution.
bool mismoModificado(const timespec& destino, const timespec& origen, std::int64_t resolucion);

// destino: what stands at the name (nullptr: nothing); origen: the source file.
Decision decidir(const struct stat* destino, const struct stat& origen, std::int64_t resolucion, ModoReemplazo modo);
