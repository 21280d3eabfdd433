#pragma once
// What a copy (a file or a folder) takes from its source besides its data:
// the owner and group when root copies, the permission bits, and the user
// extended attributes and access lists. Each only where the destination
// holds it: one it refuses (FAT, FUSE without owners) is left out.
#include <sys/stat.h>

// Run as root, the copy gets the source's owner and group. False where the
// destination does not keep owners (FAT, FUSE, shares).
bool copiarDueno(const struct stat& origen, int copia);

// The permission bits of the copy. A copy owned by someone other than the
// source's owner (root copying where owners are not held) must not become
// setuid or setgid for its new owner: those bits and the sticky bit are
// dropped; a copy in another group loses the setgid bit.
mode_t modoDeCopia(const struct stat& origen, int copia);

// Gives the copy the mode: 0, or the errno of a real failure. guardado is
// false where the destination does not keep the bits (vfat refuses the
// setuid, setgid and sticky bits with EPERM, FUSE answers ENOSYS): the
// file is no worse for it, and keeps what the destination takes.
int ponerModo(int copia, mode_t modo, bool& guardado);

// The user.* attributes and the access list (for a folder also its default
// list) of the open source, onto the open copy. False where the destination
// does not hold some of them.
bool copiarAtributosExtendidos(int origen, int copia);
