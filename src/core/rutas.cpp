/*
 * Implements the path text rules for a chosen style: posix splits at '/', Windows at '\\' and also
 * at a drive colon. Joining, cutting the source prefix and mapping a row to its destination work
 * on text alone; only crearCarpetas reaches the file system, through the Carpetas interface,
 * climbing parent by parent until a folder exists and then creating downwards.
 */
#include "rutas.h"

#include "sistemaArchivos.h"

char separadorDe(EstiloRuta estilo)
{
    return estilo == EstiloRuta::windows ? '\\' : '/';
}

std::string conSeparadorFinal(std::string_view carpeta, EstiloRuta estilo)
{
    std::string texto(carpeta);
    const char separador = separadorDe(estilo);
    // An empty folder becomes just the separator, so "" gives "/".
    if (texto.empty() || texto.back() != separador)
        texto += separador;
    return texto;
}

std::string unirRuta(std::string_view carpeta, std::string_view nombre, EstiloRuta estilo)
{
    std::string ruta;
    ruta.reserve(carpeta.size() + 1 + nombre.size());
    ruta.append(carpeta);
    ruta += separadorDe(estilo);
    ruta.append(nombre);
    return ruta;
}

std::string carpetaContenedora(std::string_view ruta, EstiloRuta estilo)
{
    // On Windows a drive colon also splits: "C:x.txt" gives "C:", and "C:\\d\\x.txt" gives
    // "C:\\d\\".
    const std::size_t ultima = estilo == EstiloRuta::windows ? ruta.find_last_of("\\:") : ruta.rfind('/');
    return ultima == std::string_view::npos ? std::string() : std::string(ruta.substr(0, ultima + 1));
}

std::size_t ultimaPosicion(std::string_view aguja, std::string_view pajar)
{
    if (aguja.size() > pajar.size())
        return 0;
    // Start positions are scanned from the last possible one down, so the first match found is the
    // last occurrence; p runs 1-based so the loop ends at 0 without wrapping. Example: "/" in
    // "/a/b" tries p 4, then 3, and returns 3.
    for (std::size_t p = pajar.size() - aguja.size() + 1; p >= 1; --p)
        if (pajar.substr(p - 1, aguja.size()) == aguja)
            return p;
    return 0;
}

namespace {

bool esSeparador(char c, EstiloRuta estilo)
{
    return estilo == EstiloRuta::windows ? c == '\\' || c == ':' : c == '/';
}

// A Windows path without a drive is put on drive C: "C:" before "\\x" and
// before "ab\\x" (third character a backslash), "C:\\" before the rest.
std::string conUnidadPorDefecto(const std::string& ruta, EstiloRuta estilo)
{
    // A colon as second character means a drive is already there; posix paths always pass
    // unchanged.
    if (estilo != EstiloRuta::windows || (ruta.size() >= 2 && ruta[1] == ':'))
        return ruta;
    if ((ruta.size() >= 3 && ruta[2] == '\\') || (!ruta.empty() && ruta[0] == '\\'))
        return "C:" + ruta;
    return "C:\\" + ruta;
}

} // namespace

std::string carpetaDeRuta(std::string_view ruta, EstiloRuta estilo)
{
    std::size_t ultima = ruta.size();
    while (ultima > 0 && !esSeparador(ruta[ultima - 1], estilo))
        --ultima;
    if (ultima == 0)
        return {};
    const std::size_t indice = ultima - 1;
    const char separador = separadorDe(estilo);
    // A lone separator after a name is dropped: "/a/b.txt" gives "/a", while "/b.txt" gives "/"
    // and "/d//x" gives "/d//" because the separator before it is kept.
    if (ruta[indice] == separador && indice > 0 && !esSeparador(ruta[indice - 1], estilo))
        return std::string(ruta.substr(0, indice));
    return std::string(ruta.substr(0, indice + 1));
}

std::string_view rutaRelativa(std::string_view ruta, std::string_view origen, EstiloRuta estilo)
{
    const std::string prefijo = conSeparadorFinal(origen, estilo);
    // The prefix includes the separator, so source "/a" does not cut "/ab/x", which stays whole.
    return ruta.starts_with(prefijo) ? ruta.substr(prefijo.size()) : ruta;
}

std::string rutaDestino(std::string_view ruta, std::string_view origen, std::string_view destino, EstiloRuta estilo)
{
    return conSeparadorFinal(destino, estilo) + std::string(rutaRelativa(ruta, origen, estilo));
}

void crearCarpetas(const std::string& ruta, Carpetas& carpetas, EstiloRuta estilo)
{
    const std::string carpeta = conUnidadPorDefecto(ruta, estilo);
    // An existing folder ends the climb at any level: each recursive call returns as soon as its
    // folder exists.
    if (carpeta.empty() || carpetas.existeCarpeta(carpeta))
        return;
    // The parent is the text before the last separator: "/a/b" gives "/a", and "/a" gives an empty
    // parent because p is 1.
    const std::size_t p = ultimaPosicion(std::string(1, separadorDe(estilo)), carpeta);
    const std::string padre = p > 1 ? carpeta.substr(0, p - 1) : std::string();
    // Each step up is shorter, so the walk ends even where no ancestor exists.
    const bool subir = estilo == EstiloRuta::windows ? conUnidadPorDefecto(padre, estilo).size() < carpeta.size()
                                                     : !padre.empty();
    // The parent is created before this folder, so creation runs from the outermost missing folder
    // downwards.
    if (subir && !carpetas.existeCarpeta(padre))
        crearCarpetas(padre, carpetas, estilo);
    carpetas.crearCarpeta(carpeta);
}
