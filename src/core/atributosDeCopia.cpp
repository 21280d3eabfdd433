/*
 * Carries a source file's owner, mode bits and chosen extended attributes over to its copy.
 * noLoGuarda tells a file system's refusal to keep something apart from other errors, and each
 * step treats such refusals as the loss of that item rather than as a failure.
 */
#include "atributosDeCopia.h"

#include <cerrno>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The attributes that belong to the data the user keeps: not the mark our
// temporaries carry, nor the kernel's own (security.*, trusted.*).
bool seCopia(std::string_view nombre)
{
    return (nombre.starts_with("user.") && nombre != "user.tarvelo") || nombre == "system.posix_acl_access"
           || nombre == "system.posix_acl_default";
}

// The answer of a file system that does not keep what was asked.
bool noLoGuarda(int numero)
{
    return numero == EPERM || numero == ENOSYS || numero == EOPNOTSUPP || numero == ENOTSUP || numero == EINVAL;
}

} // namespace

bool copiarDueno(const struct stat& origen, int copia)
{
    // Only root may give a file another owner; anyone else keeps the owner as created and reports
    // success.
    static const bool comoRoot = geteuid() == 0;
    return !comoRoot || fchown(copia, origen.st_uid, origen.st_gid) == 0 || !noLoGuarda(errno);
}

int ponerModo(int copia, mode_t modo, bool& guardado)
{
    guardado = true;
    if (fchmod(copia, modo) == 0)
        return 0;
    if (!noLoGuarda(errno))
        return errno;
    // The mode is not fully kept; 04755 on FAT is retried as 0755.
    guardado = false;
    // Without the special bits FAT keeps what it can of the rest.
    if ((modo & 07000) != 0 && fchmod(copia, modo & 0777) != 0 && !noLoGuarda(errno))
        return errno;
    return 0;
}

mode_t modoDeCopia(const struct stat& origen, int copia)
{
    mode_t modo = origen.st_mode & 07777;
    if ((modo & (S_ISUID | S_ISGID | S_ISVTX)) == 0)
        return modo;
    struct stat datos {};
    if (fstat(copia, &datos) != 0)
        return modo & 0777;
    // A copy owned by another user loses setuid, setgid and sticky; one with another group loses
    // setgid. 04755 with a different owner gives 0755.
    if (datos.st_uid != origen.st_uid)
        modo &= 0777;
    if (datos.st_gid != origen.st_gid)
        modo &= ~static_cast<mode_t>(S_ISGID);
    return modo;
}

bool copiarAtributosExtendidos(int origen, int copia)
{
    // A call with no buffer gives the list's size; zero or an error means nothing to copy.
    const ssize_t largo = flistxattr(origen, nullptr, 0);
    if (largo <= 0)
        return true;
    bool guardados = true;
    std::vector<char> nombres(static_cast<std::size_t>(largo));
    const ssize_t leidos = flistxattr(origen, nombres.data(), nombres.size());
    std::vector<char> valor;
    // The list is NUL-separated names; each step reads one and skips past its NUL.
    for (std::size_t inicio = 0; leidos > 0 && inicio < static_cast<std::size_t>(leidos);) {
        const std::string_view nombre(nombres.data() + inicio);
        inicio += nombre.size() + 1;
        if (!seCopia(nombre))
            continue;
        const ssize_t tamano = fgetxattr(origen, nombre.data(), nullptr, 0);
        if (tamano < 0)
            continue;
        valor.resize(static_cast<std::size_t>(tamano));
        const ssize_t tomados = fgetxattr(origen, nombre.data(), valor.data(), valor.size());
        // Only a refusal to keep the attribute makes the result false; an unreadable value is
        // skipped.
        if (tomados >= 0 && fsetxattr(copia, nombre.data(), valor.data(), static_cast<std::size_t>(tomados), 0) != 0
            && noLoGuarda(errno))
            guardados = false;
    }
    return guardados;
}
