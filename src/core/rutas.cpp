#include "rutas.h"

char separadorDe(EstiloRuta estilo)
{
    return estilo == EstiloRuta::windows ? '\\' : '/';
}

std::string conSeparadorFinal(std::string_view carpeta, EstiloRuta estilo)
{
    std::string texto(carpeta);
    const char separador = separadorDe(estilo);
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
    const std::size_t ultima = estilo == EstiloRuta::windows ? ruta.find_last_of("\\:") : ruta.rfind('/');
    return ultima == std::string_view::npos ? std::string() : std::string(ruta.substr(0, ultima + 1));
}
