#pragma once
// The texts of a copy: its summary, its notes, its failures and the replace
// question's comparison.
#include "configuracionRegional.h"
#include "resumenCopia.h"

#include <string>
#include <vector>

// Up to 20 lines "path: reason" (each after a line break), and "..." when
// there are more.
std::string lineasDeFallos(const std::vector<RutaConMotivo>& fallos);
std::string lineasDeFallos(const std::vector<FalloCopia>& fallos);

// "Copiados X de N archivos (T). Al día: A. Conservados: K. No son archivos
// comunes: C. Con errores: E.",
// the parts with 0 left out; "Copia cancelada: X de N archivos copiados."
// for a stopped copy.
std::string textoResumen(const ResumenCopia& resumen, std::size_t total, const std::string& separadorDecimal);

// "Existente: 1,2 MB, 10/12/26 14:05:09 — Nuevo: 1,3 MB, 15/12/26 09:00:00"
std::string textoComparacion(const ArchivoExistente& existente, const ConfiguracionRegional& regional);

// Lines that say which files were left out on purpose, and why.
std::vector<std::string> notasDeCopia(const ResumenCopia& resumen);
