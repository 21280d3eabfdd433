#pragma once
// The progress line of a copy at the terminal.
#include "avanceCopia.h"
#include "configuracionRegional.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// One line on standard error that is rewritten in place: the file, the
// bytes done of the total, the speed and the time left. Nothing where
// standard error is no terminal.
class LineaDeProgreso {
public:
    // The sizes of the files to copy, in order.
    LineaDeProgreso(std::vector<std::int64_t> tamanos, const ConfiguracionRegional& regional);

    void archivo(std::size_t indice, const std::string& ruta);
    void avance(std::int64_t copiados);
    // Clears the line, before a question or the summary.
    void terminar();

private:
    void mostrar();

    bool activa_;
    std::size_t archivos_;
    AvanceCopia avance_;
    const ConfiguracionRegional& regional_;
    std::size_t indice_ = 0;
    std::string ruta_;
    std::chrono::steady_clock::time_point ultima_{};
};
