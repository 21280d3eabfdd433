#pragma once
// The log of the last copy: its summary and failures, kept in the user's
// state folder so they can be read again after the window has closed.
#include <QString>

// $XDG_STATE_HOME/tarvelo/ultima-copia.log, or ~/.local/state/... when the
// variable is unset or not an absolute path.
QString rutaDelRegistroDeCopia();

// Replaces the log with the text, atomically: a reader sees the old log or
// the new one, never part of it. False when it could not be written.
bool escribirRegistroDeCopia(const QString& ruta, const QString& texto);
