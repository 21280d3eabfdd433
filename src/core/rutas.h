#pragma once
// Path text rules. Folder texts are used exactly as they stand; these helpers
// only join and test separators, written against a path style so the Windows
// texts can be produced and tested on any machine.
#include <string>
#include <string_view>

class Carpetas;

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

// 1-based position of the last occurrence of aguja in pajar; 0 when it does
// not occur.
std::size_t ultimaPosicion(std::string_view aguja, std::string_view pajar);

// The folder part of a file's path: up to the last separator, which is kept
// only when it ends a root or follows another separator ("C:\\", "/",
// "/d//"); empty when there is none. On Windows a colon ends it too.
std::string carpetaDeRuta(std::string_view ruta, EstiloRuta estilo);

// A row's path with the source folder (with a separator ensured) cut off
// the front; the whole path when it does not start with the source folder.
std::string_view rutaRelativa(std::string_view ruta, std::string_view origen, EstiloRuta estilo);

// Where a row's file goes: its path with the source folder (with a
// separator ensured) cut off the front, below the destination folder. A path
// that does not start with the source folder goes below the destination whole.
std::string rutaDestino(std::string_view ruta, std::string_view origen, std::string_view destino, EstiloRuta estilo);

// Creates a folder with every missing folder above it, outermost first.
// Failures are not reported: the copy into the folder fails later. On
// Windows a path without a drive is taken on drive C.
void crearCarpetas(const std::string& ruta, Carpetas& carpetas, EstiloRuta estilo);
