/*
 * Tells what a destination's file system refuses in names and relabels an errno that a name
 * caused. nombresDelDestino reads the file system type of an open folder, and for FUSE the type of
 * its mount. rechaza checks a name against those rules. errorDelNombre turns a plain errno into
 * nombreDemasiadoLargo or nombreNoAdmitido.
 */
#include "nombresAdmitidos.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace {

// What FAT, exFAT and NTFS refuse in a name, besides control characters.
constexpr std::string_view prohibidosEnWindows = ":?*\"<>|\\";

// A name some destinations people use cannot hold.
bool nombreDudoso(std::string_view nombre)
{
    // A trailing dot or blank.
    if (!nombre.empty() && (nombre.back() == '.' || nombre.back() == ' '))
        return true;
    for (const char letra : nombre) {
        const auto byte = static_cast<unsigned char>(letra);
        // Bytes from 0x7f up count too, so DEL and every name with UTF-8 beyond ASCII is doubtful.
        if (byte < 0x20 || byte >= 0x7f || prohibidosEnWindows.find(letra) != std::string_view::npos)
            return true;
    }
    return false;
}

// The type /proc/self/mountinfo gives the mount of that device
// ("fuse.fusefat"), or "".
std::string tipoDeMontaje(dev_t dispositivo)
{
    // The device as "major:minor" (device 8,1 gives "8:1"), compared with the third field of each
    // mountinfo line.
    const std::string buscado = std::to_string(major(dispositivo)) + ":" + std::to_string(minor(dispositivo));
    std::ifstream montajes("/proc/self/mountinfo");
    for (std::string linea; std::getline(montajes, linea);) {
        std::istringstream campos(linea);
        std::string id, padre, numeros;
        campos >> id >> padre >> numeros;
        // The type is the first field after " - ", because the optional fields before it vary in
        // number.
        const std::size_t separador = linea.find(" - ");
        if (numeros != buscado || separador == std::string::npos)
            continue;
        std::istringstream resto(linea.substr(separador + 3));
        std::string tipo;
        resto >> tipo;
        // The first matching mount wins.
        return tipo;
    }
    return {};
}

} // namespace

bool NombresDelDestino::rechaza(std::string_view nombre) const
{
    for (const char letra : nombre) {
        const auto byte = static_cast<unsigned char>(letra);
        // soloAscii refuses any byte from 0x80 up, which is every byte of a multibyte UTF-8
        // character.
        if (soloAscii && byte >= 0x80)
            return true;
        if (caracteresDeWindows && (byte < 0x20 || prohibidosEnWindows.find(letra) != std::string_view::npos))
            return true;
    }
    return false;
}

NombresDelDestino nombresDelDestino(int carpeta)
{
    struct statfs datos {};
    struct stat estado {};
    // When either call fails, the default rules apply and nothing is refused beforehand.
    if (fstatfs(carpeta, &datos) != 0 || fstat(carpeta, &estado) != 0)
        return {};
    switch (static_cast<unsigned long>(datos.f_type)) {
    case 0x4d44:     // FAT (vfat, msdos)
    case 0x2011bab0: // exFAT
        // Fields in order: caracteresDeWindows, soloAscii, ignoraMayusculas.
        return {true, false, true};
    case 0x65735546: // FUSE: the driver by its mount's type
        if (tipoDeMontaje(estado.st_dev) == "fuse.fusefat")
            return {true, true, true};
        return {};
    default: return {};
    }
}

ErrorCopia errorDelNombre(const ErrorCopia& error, std::string_view nombre)
{
    // Our own failures pass unchanged. ENAMETOOLONG always becomes nombreDemasiadoLargo, keeping
    // its errno and phase.
    if (error.propio != FalloPropio::ninguno)
        return error;
    if (error.numero == ENAMETOOLONG)
        return {error.numero, error.fase, FalloPropio::nombreDemasiadoLargo};
    const bool deNombre = error.numero == EINVAL || error.numero == ENOENT || error.numero == EPERM
                          || error.numero == EILSEQ || error.numero == EACCES;
    // The label changes only when the errno could come from the name and the name is doubtful:
    // EINVAL for "a:b" becomes nombreNoAdmitido, while EINVAL for "ab" is left as it is.
    if (deNombre && nombreDudoso(nombre))
        return {error.numero, error.fase, FalloPropio::nombreNoAdmitido};
    return error;
}
