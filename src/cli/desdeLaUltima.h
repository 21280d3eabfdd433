#pragma once
// --desde-la-ultima: the copy takes the files changed since the last copy
// of the same source and destination that ended well, and notes its own
// start once it ends well too, so that days the computer was off or the
// drive away lose nothing.
#include "opciones.h"
#include "salida.h"

#include <chrono>

// The options with desde set to the start of the last good copy of the
// pair less the clocks' margin, where they ask for it and one is noted. A
// note later than inicio (the clock was put back since) is not taken: the
// days are, as on the first run.
OpcionesCli conLaUltimaCopia(OpcionesCli opciones, std::chrono::system_clock::time_point inicio);

// After a copy that asked for it and ended bien, notes that it started at
// inicio; conFallos, with a line saying why, where the note cannot be
// written.
Salida anotarSiTerminoBien(Salida salida, const OpcionesCli& opciones, std::chrono::system_clock::time_point inicio);
