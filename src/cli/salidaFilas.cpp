#include "salidaFilas.h"

std::string escaparCampo(const std::string& campo)
{
    std::string texto;
    texto.reserve(campo.size());
    for (const char c : campo) {
        switch (c) {
        case '\\': texto += "\\\\"; break;
        case '\t': texto += "\\t"; break;
        case '\n': texto += "\\n"; break;
        case '\r': texto += "\\r"; break;
        default: texto += c;
        }
    }
    return texto;
}

void escribirFila(std::FILE* salida, const FilaResultado& fila, bool separarConNul)
{
    std::string linea;
    for (const std::string* campo : {&fila.ruta, &fila.tamano, &fila.modificado, &fila.creado, &fila.bytes}) {
        if (campo != &fila.ruta)
            linea += '\t';
        linea += separarConNul ? *campo : escaparCampo(*campo);
    }
    linea += separarConNul ? '\0' : '\n';
    std::fwrite(linea.data(), 1, linea.size(), salida);
}
