#pragma once
// Path text rules. Folder texts are used exactly as they stand; these helpers
// only join and test separators, written against a path style so the Windows
// texts can be produced and tested on any machine.
#include <string>
#include <string_view>

enum class EstiloRuta { posix, windows };

// The style of the machine the program runs on.
constexpr EstiloRuta estiloNativo = EstiloRuta::posix;

char separadorDe(EstiloRuta estilo);

// The text with a separator appended unless it already ends in one.
std::string conSeparadorFinal(std::string_view carpeta, EstiloRuta estilo);

// Plain join: folder, one separator, name (a root folder gives a doubled separator).
std::string unirRuta(std::string_view carpeta, std::string_view nombre, EstiloRuta estilo);

// The folder that holds a file: everything up to and including the last
// separator (on Windows a backslash or a colon). Empty when there is none.
std::string carpetaContenedora(std::string_view ruta, EstiloRuta estilo);
