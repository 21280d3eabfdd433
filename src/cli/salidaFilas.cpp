#include "salidaFilas.h"
#include "mensajes.h"

#include <array>
#include <cstring>

namespace {

// The letter after the backslash for the bytes that are escaped; 0 for the rest.
constexpr std::array<char, 256> letrasDeEscape = [] {
    std::array<char, 256> letras{};
    letras['\\'] = '\\';
    letras['\t'] = 't';
    letras['\n'] = 'n';
    letras['\r'] = 'r';
    return letras;
}();

void agregarEscapado(std::string& texto, const std::string& campo)
{
    // Most fields need nothing escaped; the C library finds that fastest.
    if (std::strcspn(campo.c_str(), "\\\t\n\r") == campo.size()) {
        texto += campo;
        return;
    }
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < campo.size(); ++i) {
        const char letra = letrasDeEscape[static_cast<unsigned char>(campo[i])];
        if (letra == 0)
            continue;
        texto.append(campo, inicio, i - inicio);
        texto += '\\';
        texto += letra;
        inicio = i + 1;
    }
    texto.append(campo, inicio);
}

} // namespace

void escribirFila(std::FILE* salida, const FilaResultado& fila, bool separarConNul, bool paraTerminal)
{
    thread_local std::string linea;
    linea.clear();
    for (const std::string* campo : {&fila.ruta, &fila.tamano, &fila.modificado, &fila.creado, &fila.bytes}) {
        if (campo != &fila.ruta)
            linea += '\t';
        if (paraTerminal)
            linea += textoVisible(*campo);
        else if (separarConNul)
            linea += *campo;
        else
            agregarEscapado(linea, *campo);
    }
    linea += separarConNul ? '\0' : '\n';
    std::fwrite(linea.data(), 1, linea.size(), salida);
}
