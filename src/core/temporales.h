#pragma once
// The temporary files a copy writes beside its destination: a name only this
// program makes and, where the file system allows, a mark in an extended
// attribute; created without following links and locked while open, so that
// a later run can tell a stale one (left by a killed run or a power loss)
// from one another run is still writing, and from a user's file that only
// looks like one.
#include "descriptor.h"

#include <string>
#include <string_view>

bool esNombreTemporal(std::string_view nombre);

// A new temporary file in the folder, open for writing and locked; its name
// goes to nombre. Not open (errno set) when it cannot be made.
Descriptor crearTemporal(int carpeta, std::string& nombre);

// Takes the mark off before the temporary gets its final name: a user's file
// that looks like a temporary must never carry it.
void quitarMarca(int archivo);

// Removes the stale temporaries of ours in the folder: regular files with
// our name and mark that no process holds locked.
void quitarTemporalesViejos(int carpeta);
