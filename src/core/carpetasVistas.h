#pragma once
// The identity each folder of the rows had when the scan listed it, by the
// folder's path text (a row's path up to its last '/'). The copy reads a
// folder only while it is still that one: a folder moved away or swapped
// for a link since (to /etc, say) is not read. The scan notes and the copy
// asks, also on different threads at once.
#include "sistemaArchivos.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class CarpetasVistas {
public:
    void anotar(std::string_view carpeta, const Identidad& identidad);
    // Nothing for a folder the scan did not note.
    std::optional<Identidad> identidad(std::string_view carpeta) const;
    void vaciar();

private:
    mutable std::mutex mutex_;
    std::map<std::string, Identidad, std::less<>> identidades_;
};
