#pragma once
// What a copy of the listed files would do at the destination, found out
// before it starts: the outcomes of the copy that only looks
// (simularCopia), counted, and the room the destination's file system has
// free. The window's confirmation and the command line's dry run tell the
// same.
#include "copia.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PlanCopia {
    std::size_t nuevos = 0;       // no file of that name at the destination
    std::size_t reemplazos = 0;   // a different file there: replaced, or asked about
    std::size_t alDia = 0;        // up to date there: left as it is
    std::size_t mismoArchivo = 0; // the destination is the source file itself
    std::size_t sinLeer = 0;      // the source cannot be examined: the copy will say why
    std::size_t fallaran = 0;     // a link, a folder or a refused name in the way
    std::size_t dejados = 0;      // no regular file, or bound for a folder of the source
    std::int64_t bytesAEscribir = 0;
    // Free for this user on the destination's file system (on the nearest
    // existing folder above it while it does not exist); nothing where the
    // system does not tell.
    std::optional<std::int64_t> espacioLibre;

    bool cabe() const { return !espacioLibre || bytesAEscribir <= *espacioLibre; }
};

// The plan in lines, each ending in a line break: "Nuevos: 13. A reemplazar
// o preguntar: 0. Al día, se dejan: 788." (with the files that are their
// own source, cannot be read, cannot be copied or are left out, where there
// are any), then "Se escribirán
// 1,2 MB; libres en el destino: 20 GB.", and where they do not fit "No
// caben en el destino: faltan 3 MB.".
std::string textoPlanCopia(const PlanCopia& plan, const std::string& separadorDecimal);

// The plan for these paths (files found below origen) copied below
// destino. ceder runs between files, so a long plan leaves the window
// responsive.
PlanCopia planearCopia(const std::vector<std::string>& rutas, const std::string& origen, const std::string& destino,
                       const std::function<void()>& ceder = {});
