#pragma once
// Reading a folder tree ahead of its walk. A few threads open the folders
// the walk will enter next, in the order it will enter them, read their
// listings and examine their entries; the walk, on its own thread, takes
// each folder's entries in listing order as from any listing. The threads
// only read: every callback of the walk stays on the walk's thread.
#include "sistemaArchivos.h"

#include <memory>

class ListadosCompartidos;

// Listings shared with another walk of the same tree (listadosCompartidos.h):
// this walk keeps there every listing it reads, or takes from there what it
// would read.
struct ListadosDeOtraLectura {
    std::shared_ptr<ListadosCompartidos> guardar, tomar;
};

// The listing of a folder that starts such a walk, read ahead by that many
// threads at first; nullptr, with the errno in error, when it cannot start.
// With no threads the walk reads each folder itself as it gets there.
std::unique_ptr<Listado> listarConAnticipo(const std::string& carpeta, const LecturaDeArbol& lectura, int& error,
                                           unsigned hilos, ListadosDeOtraLectura compartidos = {});
