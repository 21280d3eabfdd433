#pragma once
// A stop signal ends the run within two seconds, whatever the work is doing:
// a destination that does not answer (a stalled share or FUSE daemon) can
// keep a call waiting that not even SIGKILL ends while its request is with
// the daemon.
#include <functional>

#include "salida.h"

// Runs the work in a child process while this one waits for it, and hands
// it the stop signals that come; once one came, it waits a moment at most,
// then ends with a line saying so, the child left where it waits: nothing
// it wrote has a final name before its data is on the storage, and the
// next run removes its temporaries. Ends the process with the work's exit
// code.
[[noreturn]] void trabajarConSalidaAsegurada(const std::function<Salida()>& trabajo);
