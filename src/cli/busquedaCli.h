#pragma once
// The search as the command line runs it: the same scan as the window, with
// no yields.
#include "busqueda.h"
#include "opciones.h"

#include <functional>
#include <optional>

// Runs the search; each folder or file that could not be read is named on
// standard error. excluida: a folder left out (the destination, when it lies
// inside the source). The search stops at a signal, or when detener says so.
// The folders of the rows are noted in vistas, when given. Returns how many
// could not be read.
std::size_t buscarFilas(const OpcionesCli& opciones, const std::function<void(FilaResultado&&)>& alEncontrar,
                        std::optional<Identidad> excluida = std::nullopt,
                        std::function<bool()> detener = [] { return false; }, CarpetasVistas* vistas = nullptr);
