#pragma once
// Spanish reasons for failures, from the errno of the call that failed.
// The source and the destination of a copy name a missing file apart.
#include <string>

// The Spanish text for an errno; "Error del sistema número N" for codes
// without one.
std::string textoDeError(int numero);

// Where the failing call worked: on the source or on the destination.
enum class FaseCopia { origen, destino };
std::string motivoDeError(int numero, FaseCopia fase);

// Texts of failures that no errno names.
inline constexpr const char* motivoEnlaceEnDestino = "Una parte de la ruta de destino es un enlace simbólico.";
inline constexpr const char* motivoOrigenCambiado = "El archivo de origen cambió durante la copia.";
inline constexpr const char* motivoNoEsArchivoComun = "No es un archivo común";
inline constexpr const char* motivoDestinoNoComun = "El destino no es un archivo común";
inline constexpr const char* motivoSaleDelDestino = "La ruta sale de la carpeta de destino.";
