#pragma once
// ISO 8601 date-time texts for scripts: the local time of a time stamp with
// the offset in force then, such as 2026-12-17T14:05:09+01:00.
#include "fechaHora.h"

#include <string>

// The text of a stamp whose local date-time is local (what fechaArchivo
// gives for it), to the second. An offset that is no whole number of
// minutes (local mean time, before the time zones) cannot be written in
// ISO 8601: that stamp is written in UTC, with a Z.
std::string textoFechaIso(Instante sello, FechaHora local);
