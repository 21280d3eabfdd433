#pragma once
// How the data of a destination reaches its storage. A sync of a whole
// kernel file system (syncfs) writes everything at once; on FUSE and on
// network shares it stops at the kernel, and only a sync of each file
// reaches the daemon or the server.

// Whether the file system of the open folder needs a sync per file.
bool sincroniaPorArchivo(int carpeta);

// A sync of the open folder, for its names, where the file system has one
// (some refuse it: EINVAL, ENOSYS, EOPNOTSUPP count as done).
bool sincronizarCarpeta(int carpeta);
