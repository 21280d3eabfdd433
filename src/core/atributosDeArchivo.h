#pragma once
// Why the system refused a change at the destination with EPERM, which even
// root gets from a file or folder marked immutable or append-only (chattr
// +i, +a): "Permiso denegado" would name the wrong cause.
#include "motivos.h"

#include <string>

// The failure of a call that failed with numero at a name in the open
// folder (empty: the folder itself): the attribute that forbids the change,
// where one does, else numero as it is.
ErrorCopia errorAlCambiar(int numero, FaseCopia fase, int carpeta, const std::string& nombre);
