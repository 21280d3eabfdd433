#pragma once
// Reading a folder tree ahead of its walk. A few threads open the folders
// the walk will enter next, in the order it will enter them, read their
// listings and examine their entries; the walk, on its own thread, takes
// each folder's entries in listing order as from any listing. The threads
// only read: every callback of the walk stays on the walk's thread.
#include "sistemaArchivos.h"

// Threads that read at first: one per processor, which keeps the system's
// path walks going on every processor while the walk writes its rows. More
// are added while the disk keeps them waiting.
unsigned hilosIniciales();

// The listing of a folder that starts such a walk; nullptr, with the errno
// in error, when it cannot start. With no threads the walk reads each folder
// itself as it gets there.
std::unique_ptr<Listado> listarConAnticipo(const std::string& carpeta, const LecturaDeArbol& lectura, int& error,
                                           unsigned hilos = hilosIniciales());
