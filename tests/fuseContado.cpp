// A FUSE file system for the tests: it passes every call through to a
// folder and writes down, in order, each sync of a file and each name a
// file gets (rename, link), so a test can tell whether a file's data was
// synced before it got its name.
// Usage: fuse_contado FONDO REGISTRO PUNTO_DE_MONTAJE
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Descriptor of the backing folder, opened in main. Every path-based operation resolves relative
// to it through the *at calls, so paths under the mount point never reach the real file system
// from its root.
int fondo = -1;
// Log file opened for writing in main; anotar is its only writer.
FILE* registro = nullptr;
// Guards the log, since fuse_main runs callbacks on several threads by default and two lines must
// not interleave.
std::mutex cierre;

// The path below the backing folder ("." for the root).
std::string relativa(const char* ruta)
{
    // FUSE paths start with "/": "/" becomes "." and "/a/b" becomes "a/b", so the *at calls
    // resolve them below fondo.
    return ruta[1] == '\0' ? std::string(".") : std::string(ruta + 1);
}

// Adds one line to the log under the lock and flushes it at once, so a test reading the file while
// the mount is still up sees every event logged so far, in the order the calls logged them.
void anotar(const std::string& linea)
{
    const std::lock_guard bloqueo(cierre);
    std::fprintf(registro, "%s\n", linea.c_str());
    std::fflush(registro);
}

int resultado(int valor)
{
    // FUSE callbacks report failure as a negative errno: -1 from a system call becomes -errno, and
    // any other value, such as a byte count from pread or 0, passes through.
    return valor < 0 ? -errno : valor;
}

int obtenerAtributos(const char* ruta, struct stat* datos, fuse_file_info* archivo)
{
    // With an open file the attributes come from its descriptor; otherwise the path is looked up
    // without following a final symlink, so links show as links.
    if (archivo != nullptr)
        return resultado(fstat(static_cast<int>(archivo->fh), datos));
    return resultado(fstatat(fondo, relativa(ruta).c_str(), datos, AT_SYMLINK_NOFOLLOW));
}

int leerCarpeta(const char* ruta, void* bufer, fuse_fill_dir_t llenar, off_t, fuse_file_info*, fuse_readdir_flags)
{
    const int carpeta = openat(fondo, relativa(ruta).c_str(), O_RDONLY | O_DIRECTORY);
    if (carpeta < 0)
        return -errno;
    DIR* listado = fdopendir(carpeta);
    // Every entry, "." and ".." included, is handed to FUSE in one pass with no attributes and
    // offset 0, so the whole listing is filled at once.
    while (const dirent* entrada = readdir(listado))
        llenar(bufer, entrada->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    closedir(listado);
    return 0;
}

int abrir(const char* ruta, fuse_file_info* archivo)
{
    // The descriptor is kept in fh for read, write, fsync and release to use, and O_NOFOLLOW is
    // cleared from the requested flags; on failure the call returns -errno.
    const int numero = openat(fondo, relativa(ruta).c_str(), archivo->flags & ~O_NOFOLLOW);
    archivo->fh = static_cast<std::uint64_t>(numero);
    return numero < 0 ? -errno : 0;
}

int crear(const char* ruta, mode_t modo, fuse_file_info* archivo)
{
    // Works like abrir, but creates the file with the given mode when it does not exist.
    const int numero = openat(fondo, relativa(ruta).c_str(), archivo->flags | O_CREAT, modo);
    archivo->fh = static_cast<std::uint64_t>(numero);
    return numero < 0 ? -errno : 0;
}

int leer(const char*, char* bufer, size_t tamano, off_t desde, fuse_file_info* archivo)
{
    return resultado(static_cast<int>(pread(static_cast<int>(archivo->fh), bufer, tamano, desde)));
}

int escribir(const char*, const char* bufer, size_t tamano, off_t desde, fuse_file_info* archivo)
{
    return resultado(static_cast<int>(pwrite(static_cast<int>(archivo->fh), bufer, tamano, desde)));
}

int soltar(const char*, fuse_file_info* archivo)
{
    // Closes the descriptor opened by abrir or crear, after which fh no longer names an open file.
    close(static_cast<int>(archivo->fh));
    return 0;
}

int sincronizar(const char* ruta, int, fuse_file_info* archivo)
{
    // The sync is logged before fsync runs, so its line comes before any name the file gets after
    // the sync returns; it is logged even when fsync fails.
    anotar(std::string("sync ") + ruta);
    return resultado(fsync(static_cast<int>(archivo->fh)));
}

int renombrar(const char* desde, const char* hacia, unsigned int banderas)
{
    // Only a plain rename and RENAME_NOREPLACE pass; any other flag, such as an exchange, is
    // refused with EINVAL.
    if (banderas != 0 && banderas != RENAME_NOREPLACE)
        return -EINVAL;
    const int hecho = renameat2(fondo, relativa(desde).c_str(), fondo, relativa(hacia).c_str(), banderas);
    // Only a rename that took effect is logged, as "nombre" followed by the two mount-point paths,
    // the same form a hard link gets.
    if (hecho == 0)
        anotar(std::string("nombre ") + desde + " " + hacia);
    return resultado(hecho);
}

int enlazar(const char* desde, const char* hacia)
{
    const int hecho = linkat(fondo, relativa(desde).c_str(), fondo, relativa(hacia).c_str(), 0);
    // A new hard link counts as the file getting a name, so it is logged just like a rename.
    if (hecho == 0)
        anotar(std::string("nombre ") + desde + " " + hacia);
    return resultado(hecho);
}

int borrar(const char* ruta)
{
    return resultado(unlinkat(fondo, relativa(ruta).c_str(), 0));
}

int hacerCarpeta(const char* ruta, mode_t modo)
{
    return resultado(mkdirat(fondo, relativa(ruta).c_str(), modo));
}

int borrarCarpeta(const char* ruta)
{
    // unlinkat with AT_REMOVEDIR removes only an empty folder.
    return resultado(unlinkat(fondo, relativa(ruta).c_str(), AT_REMOVEDIR));
}

int cambiarModo(const char* ruta, mode_t modo, fuse_file_info* archivo)
{
    if (archivo != nullptr)
        return resultado(fchmod(static_cast<int>(archivo->fh), modo));
    return resultado(fchmodat(fondo, relativa(ruta).c_str(), modo, 0));
}

int cambiarTiempos(const char* ruta, const timespec tiempos[2], fuse_file_info* archivo)
{
    if (archivo != nullptr)
        return resultado(futimens(static_cast<int>(archivo->fh), tiempos));
    return resultado(utimensat(fondo, relativa(ruta).c_str(), tiempos, AT_SYMLINK_NOFOLLOW));
}

int truncar(const char* ruta, off_t largo, fuse_file_info* archivo)
{
    if (archivo != nullptr)
        return resultado(ftruncate(static_cast<int>(archivo->fh), largo));
    // Without an open file, one is opened write-only just for the truncation and closed again; the
    // truncation's own result is returned after the close.
    const int numero = openat(fondo, relativa(ruta).c_str(), O_WRONLY);
    if (numero < 0)
        return -errno;
    const int hecho = resultado(ftruncate(numero, largo));
    close(numero);
    return hecho;
}

int estadoDelSistema(const char*, struct statvfs* datos)
{
    // Space figures come from the file system that holds the backing folder.
    return resultado(fstatvfs(fondo, datos));
}

} // namespace

int main(int argc, char* argv[])
{
    // Exits with 2 on a wrong argument count, and with 1 if the backing folder or the log cannot
    // be opened.
    if (argc != 4) {
        std::fprintf(stderr, "uso: fuse_contado FONDO REGISTRO PUNTO_DE_MONTAJE\n");
        return 2;
    }
    fondo = open(argv[1], O_RDONLY | O_DIRECTORY);
    registro = std::fopen(argv[2], "w");
    if (fondo < 0 || registro == nullptr)
        return 1;
    // Value-initialised, so every operation not set below stays null.
    fuse_operations operaciones {};
    operaciones.getattr = obtenerAtributos;
    operaciones.readdir = leerCarpeta;
    operaciones.open = abrir;
    operaciones.create = crear;
    operaciones.read = leer;
    operaciones.write = escribir;
    operaciones.release = soltar;
    operaciones.fsync = sincronizar;
    operaciones.rename = renombrar;
    operaciones.link = enlazar;
    operaciones.unlink = borrar;
    operaciones.mkdir = hacerCarpeta;
    operaciones.rmdir = borrarCarpeta;
    operaciones.chmod = cambiarModo;
    operaciones.utimens = cambiarTiempos;
    operaciones.truncate = truncar;
    operaciones.statfs = estadoDelSistema;
    // FUSE gets only the program name, the mount point and -o default_permissions, which makes the
    // kernel check access by the files' modes; the count 4 leaves out the closing null.
    char* argumentos[] = {argv[0], argv[3], const_cast<char*>("-o"), const_cast<char*>("default_permissions"), nullptr};
    return fuse_main(4, argumentos, &operaciones, nullptr);
}
