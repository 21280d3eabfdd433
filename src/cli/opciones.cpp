#include "opciones.h"

#include <charconv>

const char* const textoUso =
    "Uso: tarvelo-cli [-d N | --dias N] [--creados] [-0 | --nul] ORIGEN\n"
    "     tarvelo-cli [-d N] [--creados] [--reemplazar preguntar|siempre|nunca] ORIGEN DESTINO\n"
    "Lista los archivos de ORIGEN y sus subcarpetas modificados en los últimos N días\n"
    "(7 si no se indica); con DESTINO, los copia allí con la misma estructura de carpetas.\n"
    "\n"
    "  -d, --dias N   antigüedad máxima en días, de 1 a 999999999\n"
    "      --creados  usar la fecha de creación en lugar de la de modificación\n"
    "  -0, --nul      escribir los campos sin escapar y terminar cada fila con NUL\n"
    "      --reemplazar MODO\n"
    "                 archivos que ya existen en DESTINO: preguntar (si la entrada es\n"
    "                 una terminal), siempre, o nunca (sin terminal)\n"
    "  -h, --ayuda    mostrar esta ayuda\n"
    "      --version  mostrar la versión\n"
    "\n"
    "Cada fila: ruta, tamaño, modificado, creado y bytes, separados por TAB.\n";

namespace {

constexpr std::int64_t diasMaximos = 999999999;

OpcionesCli conError(std::string mensaje)
{
    OpcionesCli opciones;
    opciones.accion = OpcionesCli::Accion::error;
    opciones.error = std::move(mensaje);
    return opciones;
}

bool leerDias(const std::string& texto, std::int64_t& dias)
{
    const char* fin = texto.data() + texto.size();
    const auto [resto, error] = std::from_chars(texto.data(), fin, dias);
    return error == std::errc() && resto == fin && dias >= 1 && dias <= diasMaximos;
}

} // namespace

OpcionesCli leerOpciones(const std::vector<std::string>& argumentos)
{
    OpcionesCli opciones;
    std::vector<std::string> posicionales;
    bool soloPosicionales = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& argumento = argumentos[i];
        if (soloPosicionales || argumento.size() < 2 || argumento[0] != '-') {
            posicionales.push_back(argumento);
        } else if (argumento == "--") {
            soloPosicionales = true;
        } else if (argumento == "-h" || argumento == "--ayuda" || argumento == "--help") {
            opciones.accion = OpcionesCli::Accion::ayuda;
            return opciones;
        } else if (argumento == "--version") {
            opciones.accion = OpcionesCli::Accion::version;
            return opciones;
        } else if (argumento == "--creados") {
            opciones.soloCreados = true;
        } else if (argumento == "-0" || argumento == "--nul") {
            opciones.separarConNul = true;
        } else if (argumento == "-d" || argumento == "--dias" || argumento.starts_with("--dias=")) {
            std::string valor;
            if (argumento.starts_with("--dias=")) {
                valor = argumento.substr(7);
            } else if (i + 1 < argumentos.size()) {
                valor = argumentos[++i];
            } else {
                return conError("Falta el número de días después de " + argumento + ".");
            }
            if (!leerDias(valor, opciones.dias))
                return conError("El número de días debe ser un número entero de 1 a 999999999: \"" + valor + "\".");
        } else if (argumento == "--reemplazar" || argumento.starts_with("--reemplazar=")) {
            std::string valor;
            if (argumento.starts_with("--reemplazar="))
                valor = argumento.substr(13);
            else if (i + 1 < argumentos.size())
                valor = argumentos[++i];
            if (valor == "preguntar")
                opciones.reemplazo = OpcionesCli::Reemplazo::preguntar;
            else if (valor == "siempre")
                opciones.reemplazo = OpcionesCli::Reemplazo::siempre;
            else if (valor == "nunca")
                opciones.reemplazo = OpcionesCli::Reemplazo::nunca;
            else
                return conError("--reemplazar admite preguntar, siempre o nunca: \"" + valor + "\".");
        } else {
            return conError("Opción desconocida: " + argumento + ".");
        }
    }
    if (posicionales.empty())
        return conError("Falta la carpeta de origen.");
    if (posicionales.size() > 2)
        return conError("Sobra el argumento: " + posicionales[2] + ".");
    opciones.origen = posicionales[0];
    if (posicionales.size() == 2) {
        opciones.accion = OpcionesCli::Accion::copiar;
        opciones.destino = posicionales[1];
        // An empty destination (an unset variable in a script) must never
        // mean the current folder or the root.
        if (opciones.destino.find_first_not_of(" \t\n\r\f\v") == std::string::npos)
            return conError("Falta la carpeta de destino: el segundo argumento está vacío.");
        if (opciones.separarConNul)
            return conError("-0 sirve solo para listar, no para copiar.");
    } else if (opciones.reemplazo) {
        return conError("--reemplazar sirve solo para copiar: falta la carpeta de destino.");
    }
    return opciones;
}
