#include "lineaDeProgreso.h"

#include "mensajes.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Characters of a UTF-8 text, as a stand-in for the columns it takes.
std::size_t columnas(const std::string& texto)
{
    return static_cast<std::size_t>(std::count_if(
        texto.begin(), texto.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// The end of the path that fits after the head, "..." in front of it.
std::string finalQueCabe(const std::string& ruta, std::size_t ancho, const std::string& cabeza)
{
    const std::size_t usado = columnas(cabeza);
    if (usado + columnas(ruta) <= ancho)
        return ruta;
    if (usado + 3 >= ancho)
        return {};
    std::size_t inicio = ruta.size();
    for (std::size_t libres = ancho - usado - 3; inicio > 0 && libres > 0; --libres) {
        --inicio;
        while (inicio > 0 && (static_cast<unsigned char>(ruta[inicio]) & 0xc0) == 0x80)
            --inicio; // back to the first byte of the character
    }
    return "..." + ruta.substr(inicio);
}

} // namespace

LineaDeProgreso::LineaDeProgreso(std::vector<std::int64_t> tamanos, const ConfiguracionRegional& regional)
    : activa_(isatty(STDERR_FILENO) != 0), archivos_(tamanos.size()),
      avance_(std::move(tamanos), [] { return std::chrono::steady_clock::now(); }), regional_(regional)
{
}

void LineaDeProgreso::archivo(std::size_t indice, const std::string& ruta)
{
    indice_ = indice;
    ruta_ = textoVisible(ruta);
    avance_.archivo(indice);
    mostrar();
}

void LineaDeProgreso::avance(std::int64_t copiados)
{
    avance_.avance(copiados);
    mostrar();
}

void LineaDeProgreso::terminar()
{
    if (activa_)
        std::fputs("\r\033[K", stderr);
}

// At most ten times a second, and never wider than the terminal: a line
// that wraps could not be rewritten in place.
void LineaDeProgreso::mostrar()
{
    const auto ahora = std::chrono::steady_clock::now();
    if (!activa_ || ahora - ultima_ < std::chrono::milliseconds(100))
        return;
    ultima_ = ahora;
    const std::string cabeza = std::to_string(indice_ + 1) + " de " + std::to_string(archivos_) + " · "
                               + avance_.texto(regional_.separadorDecimal) + "  ";
    winsize tamano {};
    const std::size_t ancho = ioctl(STDERR_FILENO, TIOCGWINSZ, &tamano) == 0 && tamano.ws_col > 0 ? tamano.ws_col : 80;
    std::fprintf(stderr, "\r\033[K%s%s", cabeza.c_str(), finalQueCabe(ruta_, ancho - 1, cabeza).c_str());
    std::fflush(stderr);
}
