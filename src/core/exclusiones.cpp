/*
 * Reads pattern texts into entries once, then tests an entry against each in turn; the first match
 * excludes it.
 */
#include "exclusiones.h"

#include <fnmatch.h>

namespace {

bool coincide(const std::string& patron, const std::string& texto)
{
    // An empty text never matches, so an empty ruta (no pattern needs paths) lets only the name be
    // tested; FNM_PATHNAME keeps wildcards from matching a slash.
    return !texto.empty() && fnmatch(patron.c_str(), texto.c_str(), FNM_PATHNAME) == 0;
}

} // namespace

Exclusiones::Exclusiones(const std::vector<std::string>& patrones)
{
    for (const std::string& patron : patrones) {
        Patron leido{patron, patron.ends_with('/')};
        if (leido.soloCarpetas)
            leido.texto.pop_back();
        // A pattern of only "/" is empty once its slash is dropped, and is skipped.
        if (leido.texto.empty())
            continue;
        // A name holds no "/": a pattern with one can only match a path.
        usaRutas_ = usaRutas_ || leido.texto.find('/') != std::string::npos;
        patrones_.push_back(std::move(leido));
    }
}

bool Exclusiones::excluye(const std::string& nombre, const std::string& ruta, bool esCarpeta) const
{
    for (const Patron& patron : patrones_)
        if ((esCarpeta || !patron.soloCarpetas) && (coincide(patron.texto, nombre) || coincide(patron.texto, ruta)))
            return true;
    return false;
}
