#include "salidaFilas.h"

#include <algorithm>

namespace {

bool necesitaEscape(char c)
{
    return c == '\\' || c == '\t' || c == '\n' || c == '\r';
}

void agregarEscapado(std::string& texto, const std::string& campo)
{
    if (std::none_of(campo.begin(), campo.end(), necesitaEscape)) {
        texto += campo;
        return;
    }
    for (const char c : campo) {
        switch (c) {
        case '\\': texto += "\\\\"; break;
        case '\t': texto += "\\t"; break;
        case '\n': texto += "\\n"; break;
        case '\r': texto += "\\r"; break;
        default: texto += c;
        }
    }
}

} // namespace

std::string escaparCampo(const std::string& campo)
{
    std::string texto;
    agregarEscapado(texto, campo);
    return texto;
}

void escribirFila(std::FILE* salida, const FilaResultado& fila, bool separarConNul)
{
    thread_local std::string linea;
    linea.clear();
    for (const std::string* campo : {&fila.ruta, &fila.tamano, &fila.modificado, &fila.creado, &fila.bytes}) {
        if (campo != &fila.ruta)
            linea += '\t';
        if (separarConNul)
            linea += *campo;
        else
            agregarEscapado(linea, *campo);
    }
    linea += separarConNul ? '\0' : '\n';
    std::fwrite(linea.data(), 1, linea.size(), salida);
}
