#pragma once
// Copy of one regular file on POSIX, made safe: the contents go into a
// temporary file beside the destination, then the source's permission bits
// and times are applied and the temporary file is renamed over the
// destination. Any failure removes the temporary file and leaves the old
// destination as it was.
#include "sistemaArchivos.h"

ResultadoCopia copiarArchivoPosix(const std::string& origen, const std::string& destino,
                                  const ProgresoCopia& progreso);

// The Spanish reason for a failure of the system call.
enum class FaseCopia { origen, destino };
std::string motivoDeError(int numero, FaseCopia fase);
