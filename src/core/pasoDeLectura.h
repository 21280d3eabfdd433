#pragma once
// The read step of a folder read ahead: opens it when it is not open yet,
// then reads a block of its listing (getdents64, or the listing another
// walk kept) and examines the entries that need it (statx relative to the
// open folder). Its folders become subtasks. Runs outside any lock, by
// whoever holds the task.
#include "tareaDeLectura.h"

class ListadosCompartidos;

struct OpcionesDePaso {
    bool examinarArchivos = true; // false: entries the listing names as files are not examined
    // Listings shared with another walk of the tree: taken from there, or kept there.
    std::shared_ptr<ListadosCompartidos> tomar, guardar;
};

struct ResultadoPaso {
    LotePtr lote;     // nullptr when the step read no entry
    bool fin = false; // nothing more to read: the listing ended or failed, or the folder could not be opened
};

ResultadoPaso avanzar(Tarea& tarea, const OpcionesDePaso& opciones);

// The task of a subfolder of an open task, not opened yet.
std::shared_ptr<Tarea> subcarpetaDe(const Tarea& tarea, std::string_view nombre, std::uint32_t numero);
