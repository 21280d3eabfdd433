#include "nombresAdmitidos.h"

#include <cerrno>

namespace {

// A name some destinations people use cannot hold.
bool nombreDudoso(std::string_view nombre)
{
    if (!nombre.empty() && (nombre.back() == '.' || nombre.back() == ' '))
        return true;
    for (const char letra : nombre) {
        const auto byte = static_cast<unsigned char>(letra);
        if (byte < 0x20 || byte >= 0x7f || std::string_view(":?*\"<>|\\").find(letra) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

ErrorCopia errorDelNombre(const ErrorCopia& error, std::string_view nombre)
{
    if (error.propio != FalloPropio::ninguno)
        return error;
    if (error.numero == ENAMETOOLONG)
        return {error.numero, error.fase, FalloPropio::nombreDemasiadoLargo};
    const bool deNombre = error.numero == EINVAL || error.numero == ENOENT || error.numero == EPERM
                          || error.numero == EILSEQ || error.numero == EACCES;
    if (deNombre && nombreDudoso(nombre))
        return {error.numero, error.fase, FalloPropio::nombreNoAdmitido};
    return error;
}
