#pragma once
// The start of the last copy of a source into a destination that ended
// well, kept per pair in the user's state folder, so that the next copy
// can take every file changed since, however long ago that was.
#include <chrono>
#include <optional>
#include <string>

// The clocks that stamp files (a share's server, a drive's coarse stamps)
// are not the one that stamps the run: a copy since the last one takes the
// files from this long before that one started.
constexpr std::chrono::hours margenDeRelojes{1};

// $XDG_STATE_HOME/tarvelo (an absolute XDG_STATE_HOME), else
// $HOME/.local/state/tarvelo; empty when neither says where.
std::string carpetaDeEstado();

// When the last copy of origen into destino that ended well started;
// nothing when none is noted (or the note cannot be read). The folder
// texts count as the same pair whatever the current folder, separators
// doubled or left at the end.
std::optional<std::chrono::system_clock::time_point>
ultimaCopiaCorrecta(const std::string& origen, const std::string& destino, const std::string& carpeta = carpetaDeEstado());

// Notes that a copy of origen into destino that started at inicio ended
// well: the note is written whole or not at all (a temporary, synced, then
// renamed over the old one). False, errno saying why, when it could not be
// written.
bool anotarCopiaCorrecta(const std::string& origen, const std::string& destino,
                         std::chrono::system_clock::time_point inicio, const std::string& carpeta = carpetaDeEstado());
