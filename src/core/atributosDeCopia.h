#pragma once
// What a copy (a file or a folder) takes from its source besides its data:
// the owner and group when root copies, the permission bits, and the user
// extended attributes and access lists. Each only where the destination
// holds it: one it refuses (FAT, FUSE without owners) is left out.
#include <sys/stat.h>

// Run as root, the copy gets the source's owner and group.
void copiarDueno(const struct stat& origen, int copia);

// The permission bits of the copy. A copy owned by someone other than the
// source's owner (root copying where owners are not held) must not become
// setuid or setgid for its new owner: those bits and the sticky bit are
// dropped; a copy in another group loses the setgid bit.
mode_t modoDeCopia(const struct stat& origen, int copia);

// The user.* attributes and the access list (for a folder also its default
// list) of the open source, onto the open copy.
void copiarAtributosExtendidos(int origen, int copia);
