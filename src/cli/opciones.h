#pragma once
// Command-line options of tarvelo-cli.
#include "decision.h"
#include "fechaHora.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct OpcionesCli {
    enum class Accion { listar, copiar, ayuda, version, error } accion = Accion::listar;
    using Reemplazo = ModoReemplazo;
    enum class Fechas { regional, iso };
    std::int64_t dias = 7;
    bool soloCreados = false;
    bool separarConNul = false;
    bool simular = false; // -n: tell what the copy would do, writing nothing
    std::string origen;
    std::string destino; // for Accion::copiar
    // What to do with a file that exists at the destination; unset: ask
    // at a terminal, else replace the files not up to date (cambiados).
    std::optional<Reemplazo> reemplazo;
    // The rows' date texts; unset: regional. Only for Accion::listar.
    std::optional<Fechas> fechas;
    // Patterns of files and folders left out (--excluir, --excluir-lista), in order.
    std::vector<std::string> excluir;
    // Files changed from this instant on instead of within dias (--desde:
    // the local midnight of its day).
    std::optional<Instante> desde;
    // Since the last copy of the pair that ended well (--desde-la-ultima);
    // within dias when there is none yet.
    bool desdeLaUltima = false;
    std::string error; // the message, for Accion::error
};

OpcionesCli leerOpciones(const std::vector<std::string>& argumentos);

extern const char* const textoUso;
// The line after a command-line error, pointing to the help.
extern const char* const textoSugerencia;
