#pragma once
// The limit of open files a process starts with is often far below what it
// may open (1024 of 524288): a copy of a deep tree, folders read ahead and
// files copied side by side need more. Called once at start.

// Raises the soft limit of open files to the hard limit.
void subirLimiteDeArchivosAbiertos();
