#pragma once
// Command-line options of tarvelo-cli.
#include <cstdint>
#include <string>
#include <vector>

struct OpcionesCli {
    enum class Accion { listar, ayuda, version, error } accion = Accion::listar;
    std::int64_t dias = 7;
    bool soloCreados = false;
    bool separarConNul = false;
    std::string origen;
    std::string error; // the message, for Accion::error
};

OpcionesCli leerOpciones(const std::vector<std::string>& argumentos);

extern const char* const textoUso;
