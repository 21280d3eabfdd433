/*
 * Builds each result row in one reused thread-local buffer and writes it with a single fwrite
 * call. Each text field is shown in one of three forms: made visible for a terminal, raw for
 * NUL-separated output, or backslash-escaped. The trailing byte count is appended as plain digits
 * in every form.
 */
#include "salidaFilas.h"

#include "fechaIso.h"
#include "mensajes.h"
#include "tamano.h"
#include "textoFecha.h"

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The letter after the backslash for the bytes that are escaped; 0 for the rest.
constexpr std::array<char, 256> letrasDeEscape = [] {
    // Value-initialised, so every byte not set below maps to 0, which means it needs no escape.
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
        // Copies the run of plain bytes before the escaped one; for a<TAB>b it appends "a", then
        // backslash and 't', and the final append adds "b".
        texto.append(campo, inicio, i - inicio);
        texto += '\\';
        texto += letra;
        inicio = i + 1;
    }
    texto.append(campo, inicio);
}

} // namespace

void escribirFila(std::FILE* salida, const FilaResultado& fila, const FormaDeFilas& forma)
{
    // Kept per thread across calls so the buffers' capacity is reused; both are cleared before
    // each use.
    thread_local std::string linea, campo;
    linea.clear();
    const auto agregarCampo = [&](const std::string& texto) {
        if (forma.paraTerminal)
            linea += textoVisible(texto);
        else if (forma.separarConNul)
            linea += texto;
        else
            agregarEscapado(linea, texto);
    };
    agregarCampo(fila.ruta);
    linea += '\t';
    campo.clear();
    agregarTamano(campo, fila.bytes, forma.regional.separadorDecimal);
    agregarCampo(campo);
    for (const auto& [local, instante] : {std::pair{fila.modificado, fila.instanteModificado},
                                          std::pair{fila.creado, fila.instanteCreado}}) {
        linea += '\t';
        campo.clear();
        if (forma.fechasIso)
            campo = textoFechaIso(instante, local);
        else
            agregarFechaHora(campo, local, forma.regional);
        agregarCampo(campo);
    }
    // Digits need no escape.
    char digitos[20];
    linea += '\t';
    linea.append(digitos, std::to_chars(digitos, digitos + sizeof digitos, fila.bytes).ptr);
    // With NUL separation the row ends in NUL, not a newline.
    linea += forma.separarConNul ? '\0' : '\n';
    std::fwrite(linea.data(), 1, linea.size(), salida);
}
