#include "mensajes.h"

#include <cstdio>

namespace {

void agregarHexadecimal(std::string& texto, unsigned char byte)
{
    static constexpr char cifras[] = "0123456789abcdef";
    texto += "\\x";
    texto += cifras[byte >> 4];
    texto += cifras[byte & 0xf];
}

} // namespace

std::string textoVisible(std::string_view texto)
{
    std::string visible;
    visible.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto byte = static_cast<unsigned char>(texto[i]);
        const bool controlC1 = byte == 0xc2 && i + 1 < texto.size() && static_cast<unsigned char>(texto[i + 1]) >= 0x80
                               && static_cast<unsigned char>(texto[i + 1]) <= 0x9f;
        if (controlC1) {
            agregarHexadecimal(visible, byte);
            agregarHexadecimal(visible, static_cast<unsigned char>(texto[++i]));
        } else if (byte == '\n') {
            visible += "\\n";
        } else if (byte == '\t') {
            visible += "\\t";
        } else if (byte == '\r') {
            visible += "\\r";
        } else if (byte == 0x1b) {
            visible += "\\033";
        } else if (byte < 0x20 || byte == 0x7f) {
            agregarHexadecimal(visible, byte);
        } else {
            visible += static_cast<char>(byte);
        }
    }
    return visible;
}

void avisar(const std::string& mensaje)
{
    std::fprintf(stderr, "tarvelo-cli: %s\n", mensaje.c_str());
}
