#include "ultimaCopia.h"

#include "descriptor.h"
#include "sincronia.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// A note is one file per pair, named by a hash of the pair and holding the
// pair itself (so two pairs of the same hash never take each other's note):
// origen NUL destino NUL nanoseconds since 1970 LF.

namespace {

using Momento = std::chrono::system_clock::time_point;

// The folder text as an absolute path with "." and doubled or trailing
// separators taken out (links are not followed: the folder may be on a
// drive that is not there now). Empty when the current folder is unknown.
std::string rutaDelPar(const std::string& ruta)
{
    std::error_code error;
    std::string normal = std::filesystem::absolute(ruta, error).lexically_normal().string();
    if (error)
        return {};
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// What the note of the pair holds before its instant; empty when a folder
// text cannot be made absolute.
std::string parDeLaNota(const std::string& origen, const std::string& destino)
{
    const std::string a = rutaDelPar(origen), b = rutaDelPar(destino);
    if (a.empty() || b.empty())
        return {};
    std::string par = a;
    par += '\0';
    par += b;
    par += '\0';
    return par;
}

// The note's name: the pair's FNV-1a hash, which stays the same from one
// build to the next.
std::string nombreDeLaNota(const std::string& par)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : par) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "copia-%016llx", static_cast<unsigned long long>(hash));
    return nombre;
}

std::string leerArchivo(const std::string& ruta)
{
    std::string contenido;
    Descriptor archivo(open(ruta.c_str(), O_RDONLY | O_CLOEXEC));
    if (!archivo.abierto())
        return contenido;
    char bloque[4096];
    for (ssize_t leidos; (leidos = read(archivo.numero(), bloque, sizeof bloque)) != 0;) {
        if (leidos < 0 && errno == EINTR)
            continue;
        if (leidos < 0)
            return {};
        contenido.append(bloque, static_cast<std::size_t>(leidos));
    }
    return contenido;
}

bool escribirTodo(int archivo, const std::string& texto)
{
    for (std::size_t escritos = 0; escritos < texto.size();) {
        const ssize_t ahora = write(archivo, texto.data() + escritos, texto.size() - escritos);
        if (ahora < 0 && errno == EINTR)
            continue;
        if (ahora <= 0)
            return false;
        escritos += static_cast<std::size_t>(ahora);
    }
    return true;
}

// The folder and the missing ones above it, private to the user as the
// state folders should be.
bool hacerCarpetaPrivada(const std::string& carpeta)
{
    for (std::size_t fin = carpeta.find('/', 1);; fin = carpeta.find('/', fin + 1)) {
        const std::string parte = carpeta.substr(0, fin);
        if (mkdir(parte.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (fin == std::string::npos)
            return true;
    }
}

} // namespace

std::string carpetaDeEstado()
{
    if (const char* estado = std::getenv("XDG_STATE_HOME"); estado != nullptr && estado[0] == '/')
        return std::string(estado) + "/tarvelo";
    const char* inicio = std::getenv("HOME");
    if (inicio == nullptr || inicio[0] != '/') {
        const passwd* usuario = getpwuid(getuid());
        inicio = usuario != nullptr ? usuario->pw_dir : nullptr;
    }
    if (inicio == nullptr || inicio[0] != '/')
        return {};
    return std::string(inicio) + "/.local/state/tarvelo";
}

std::optional<Momento> ultimaCopiaCorrecta(const std::string& origen, const std::string& destino,
                                           const std::string& carpeta)
{
    const std::string par = parDeLaNota(origen, destino);
    if (par.empty() || carpeta.empty())
        return std::nullopt;
    const std::string nota = leerArchivo(carpeta + "/" + nombreDeLaNota(par));
    if (!nota.starts_with(par) || !nota.ends_with('\n'))
        return std::nullopt;
    std::int64_t nanos = 0;
    const char* fin = nota.data() + nota.size() - 1;
    const auto [resto, error] = std::from_chars(nota.data() + par.size(), fin, nanos);
    if (error != std::errc() || resto != fin)
        return std::nullopt;
    return Momento(std::chrono::duration_cast<Momento::duration>(std::chrono::nanoseconds(nanos)));
}

bool anotarCopiaCorrecta(const std::string& origen, const std::string& destino, Momento inicio,
                         const std::string& carpeta)
{
    const std::string par = parDeLaNota(origen, destino);
    if (par.empty() || carpeta.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!hacerCarpetaPrivada(carpeta))
        return false;
    const std::string nombre = carpeta + "/" + nombreDeLaNota(par);
    std::string temporal = nombre + ".XXXXXX";
    Descriptor archivo(mkostemp(temporal.data(), O_CLOEXEC));
    if (!archivo.abierto())
        return false;
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(inicio.time_since_epoch()).count();
    const bool escrita = escribirTodo(archivo.numero(), par + std::to_string(nanos) + "\n")
                         && fsync(archivo.numero()) == 0 && archivo.cerrar()
                         && rename(temporal.c_str(), nombre.c_str()) == 0;
    if (!escrita) {
        const int numero = errno;
        unlink(temporal.c_str());
        errno = numero;
        return false;
    }
    // The rename itself on the storage too.
    const Descriptor carpetaAbierta(open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return carpetaAbierta.abierto() && sincronizarCarpeta(carpetaAbierta.numero());
}
