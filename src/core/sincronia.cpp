/*
 * Decides per destination folder whether data needs a sync per file, from the file system type
 * fstatfs reports, and syncs a folder's names.
 */
#include "sincronia.h"

#include <cerrno>
#include <sys/vfs.h>
#include <unistd.h>

bool sincroniaPorArchivo(int carpeta)
{
    struct statfs datos {};
    if (fstatfs(carpeta, &datos) != 0)
        return true; // unknown: the sure way
    switch (static_cast<unsigned long>(datos.f_type)) {
    case 0x65735546: // FUSE
    case 0x6969:     // NFS
    case 0xff534d42: // CIFS
    case 0xfe534d42: // SMB2
    case 0x01021997: // 9P
        return true;
    default:
        return false;
    }
}

bool sincronizarCarpeta(int carpeta)
{
    // errno is read only after fsync failed, since || stops at success.
    return fsync(carpeta) == 0 || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
}
