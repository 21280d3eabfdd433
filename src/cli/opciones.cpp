/*
 * Turns the command-line arguments into OpcionesCli with getopt_long. leerOpciones copies the
 * arguments, reads each option into the struct and gathers the positional ones. It stops at the
 * first bad value with Accion::error and a Spanish message. After the loop it checks the options
 * that exclude each other. comprobado then picks listing or copying by the number of positionals
 * and refuses options that belong to the other mode. Help and version return as soon as they are
 * seen, before any later argument is checked.
 */
#include "opciones.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>

// Written to standard output for Accion::ayuda. Its limits and mode words must match leerDias,
// leerReemplazo, leerFechas and the error messages below.
const char* const textoUso =
    "Uso: tarvelo-cli [-d N | --dias N] [--creados] [-0 | --nul] [--fechas regional|iso]\n"
    "                   [--excluir PATRÓN]... ORIGEN\n"
    "     tarvelo-cli [-d N] [--creados] [-n | --simular] [--reemplazar MODO]\n"
    "                   [--excluir PATRÓN]... ORIGEN DESTINO\n"
    "Lista los archivos de ORIGEN y sus subcarpetas modificados en los últimos N días\n"
    "(7 si no se indica); con DESTINO, los copia allí con la misma estructura de carpetas.\n"
    "\n"
    "  -d, --dias N         antigüedad máxima en días, de 1 a 999999999\n"
    "      --creados        usar la fecha de creación en lugar de la de modificación\n"
    "      --desde FECHA    los archivos cambiados desde el día FECHA, escrita\n"
    "                       AAAA-MM-DD, en lugar de los de los últimos N días\n"
    "      --desde-la-ultima\n"
    "                       al copiar: los cambiados desde la última copia correcta de\n"
    "                       ORIGEN en DESTINO (una hora antes, por los relojes); la\n"
    "                       primera vez, los de -d N días\n"
    "  -0, --nul            escribir los campos sin escapar y terminar cada fila con NUL\n"
    "      --fechas FORMATO\n"
    "                       las fechas de las filas: regional (la configuración regional,\n"
    "                       si no se indica) o iso (ISO 8601 con el desfase, para guiones)\n"
    "      --excluir PATRÓN\n"
    "                       dejar fuera los archivos y carpetas cuyo nombre o ruta bajo\n"
    "                       ORIGEN coincide con el patrón (*, ?, [...]); con / al final,\n"
    "                       solo carpetas; se puede repetir\n"
    "      --excluir-lista LISTA\n"
    "                       varios patrones separados por espacios o tabuladores\n"
    "  -n, --simular        decir qué haría la copia con cada archivo (copiar, reemplazar,\n"
    "                       al día, conservar, preguntar o por qué fallaría), sin escribir\n"
    "                       nada en DESTINO\n"
    "      --reemplazar MODO\n"
    "                       archivos que ya existen en DESTINO: cambiados (los que no\n"
    "                       están al día; sin terminal, si no se indica), preguntar\n"
    "                       (por los que no están al día; en una terminal, si no se\n"
    "                       indica), siempre o nunca. Al día: mismo tamaño y misma fecha\n"
    "                       de modificación, a la resolución del destino (FAT: 2 s)\n"
    "  -h, --ayuda, --help  mostrar esta ayuda\n"
    "      --version        mostrar la versión\n"
    "\n"
    "Los valores van aparte o pegados (-d 5, -d5, --dias=5) y las opciones cortas se\n"
    "pueden juntar (-0d5); después de -- todo es una carpeta, aunque empiece con guion.\n"
    "Cada fila: ruta, tamaño, modificado, creado y bytes, separados por TAB.\n";

const char* const textoSugerencia = "Pruebe 'tarvelo-cli --ayuda' para más información.";

namespace {

// The upper bound of -d, also spelled out in textoUso and in the message of case 'd'.
constexpr std::int64_t diasMaximos = 999999999;

// What getopt_long returns for the options that have no short letter.
enum OpcionLarga { creados = 256, reemplazar, fechas, version, excluir, excluirLista, desde, desdeLaUltima };

// A leading '-' hands every argument that is no option back in its place
// (whatever POSIXLY_CORRECT says); ':' reports a missing value apart from
// an unknown option.
constexpr const char* opcionesCortas = "-:d:0nh";

// Each entry maps a long name to a short letter or an OpcionLarga value. The all-null entry ends
// the table both for getopt_long and for esNuestra, which skips it.
constexpr option opcionesLargas[] = {
    {"dias", required_argument, nullptr, 'd'},
    {"creados", no_argument, nullptr, creados},
    {"nul", no_argument, nullptr, '0'},
    {"simular", no_argument, nullptr, 'n'},
    {"reemplazar", required_argument, nullptr, reemplazar},
    {"fechas", required_argument, nullptr, fechas},
    {"excluir", required_argument, nullptr, excluir},
    {"excluir-lista", required_argument, nullptr, excluirLista},
    {"desde", required_argument, nullptr, desde},
    {"desde-la-ultima", no_argument, nullptr, desdeLaUltima},
    {"ayuda", no_argument, nullptr, 'h'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version},
    {nullptr, 0, nullptr, 0},
};

// Every other field keeps its default; ejecutar reads only accion and error in this case.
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
    // from_chars skips no blanks and takes no '+'. resto == fin refuses trailing text such as
    // "5d", and an overflow reports an error. "-3" parses but fails dias >= 1.
    const auto [resto, error] = std::from_chars(texto.data(), fin, dias);
    return error == std::errc() && resto == fin && dias >= 1 && dias <= diasMaximos;
}

std::optional<OpcionesCli::Reemplazo> leerReemplazo(const std::string& texto)
{
    // Only the exact lowercase words match; "Nunca" is refused.
    if (texto == "preguntar")
        return OpcionesCli::Reemplazo::preguntar;
    if (texto == "cambiados")
        return OpcionesCli::Reemplazo::cambiados;
    if (texto == "siempre")
        return OpcionesCli::Reemplazo::siempre;
    if (texto == "nunca")
        return OpcionesCli::Reemplazo::nunca;
    return std::nullopt;
}

// A day written AAAA-MM-DD, as the instant it starts.
std::optional<Instante> leerDia(std::string_view texto)
{
    int campos[3] = {};
    const char* fin = texto.data() + texto.size();
    const char* parte = texto.data();
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t cifras = i == 0 ? 4 : 2;
        const auto [resto, error] = std::from_chars(parte, fin, campos[i]);
        // Each field must take exactly its digits (4, then 2, then 2). The first two must be
        // followed by '-', and the last must end the text, so "24-3-9" and a trailing character
        // both fail. inicioDelDia's result is returned as it is.
        if (error != std::errc() || resto != parte + cifras || (i < 2 ? resto == fin || *resto != '-' : resto != fin))
            return std::nullopt;
        parte = resto + 1;
    }
    return inicioDelDia(campos[0], campos[1], campos[2]);
}

std::optional<OpcionesCli::Fechas> leerFechas(const std::string& texto)
{
    if (texto == "regional")
        return OpcionesCli::Fechas::regional;
    if (texto == "iso")
        return OpcionesCli::Fechas::iso;
    return std::nullopt;
}

// The patterns of a list, separated by blanks (the scheduled copy's EXCLUIR=).
void leerListaDeExclusion(std::string_view lista, std::vector<std::string>& patrones)
{
    // For example, " a\t b/ " gives "a" and "b/". Runs of blanks count as one separator, and
    // blanks at either end add no empty pattern.
    constexpr std::string_view blancos = " \t";
    for (std::size_t inicio = 0; (inicio = lista.find_first_not_of(blancos, inicio)) != std::string_view::npos;) {
        // For the last pattern find_first_of gives npos; min turns that into the end of the list.
        const std::size_t fin = std::min(lista.find_first_of(blancos, inicio), lista.size());
        patrones.emplace_back(lista.substr(inicio, fin - inicio));
        inicio = fin;
    }
}

// A long option as the user wrote it, up to its '='.
std::string nombreLargo(std::string_view escrito)
{
    // "--dias=x" gives "--dias"; a text with no '=' comes back whole.
    return std::string(escrito.substr(0, escrito.find('=')));
}

// Whether getopt_long's value names one of our options.
bool esNuestra(int valor)
{
    // Short letters such as 'd' match too, since the long entries carry them in val.
    for (const option& opcion : opcionesLargas)
        if (opcion.name != nullptr && opcion.val == valor)
            return true;
    return false;
}

// The options' checks once every argument is read.
OpcionesCli comprobado(OpcionesCli opciones, const std::vector<std::string>& posicionales)
{
    if (posicionales.empty())
        return conError("Falta la carpeta de origen.");
    // For example, ORIGEN DESTINO EXTRA names EXTRA in the message.
    if (posicionales.size() > 2)
        return conError("Sobra el argumento: " + posicionales[2] + ".");
    opciones.origen = posicionales[0];
    // Two positionals make a copy; one keeps the default Accion::listar.
    if (posicionales.size() == 2) {
        opciones.accion = OpcionesCli::Accion::copiar;
        opciones.destino = posicionales[1];
        // An empty destination (an unset variable in a script) must never
        // mean the current folder or the root.
        if (opciones.destino.find_first_not_of(" \t\n\r\f\v") == std::string::npos)
            return conError("Falta la carpeta de destino: el segundo argumento está vacío.");
        // Options only for listing are refused here, since the mode is known only once the
        // positionals are counted.
        if (opciones.separarConNul)
            return conError("-0 sirve solo para listar, no para copiar.");
        if (opciones.fechas)
            return conError("--fechas sirve solo para listar, no para copiar.");
    } else if (opciones.desdeLaUltima) {
        // Without a destination there is no pair whose last copy could be looked up.
        return conError("--desde-la-ultima sirve solo para copiar: falta la carpeta de destino.");
    } else if (opciones.reemplazo || opciones.simular) {
        return conError(std::string(opciones.simular ? "-n" : "--reemplazar")
                        + " sirve solo para copiar: falta la carpeta de destino.");
    }
    return opciones;
}

} // namespace

OpcionesCli leerOpciones(const std::vector<std::string>& argumentos)
{
    // getopt_long reorders the vector it reads: it gets copies.
    std::vector<std::string> copias{"tarvelo-cli"};
    // copias must outlive argv, whose pointers point into its strings, and it must not grow after
    // they are taken.
    copias.insert(copias.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& copia : copias)
        argv.push_back(copia.data());
    // getopt_long expects argv[argc] to be a null pointer.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copias.size());

    OpcionesCli opciones;
    bool conDias = false;
    std::vector<std::string> posicionales;
    opterr = 0; // the messages are ours, in Spanish
    optind = 0; // a fresh start for every call
    // The leading '-' in opcionesCortas makes every positional come back in order as letter 1.
    // "--" ends the loop, with the rest left from optind on.
    for (int letra; (letra = getopt_long(argc, argv.data(), opcionesCortas, opcionesLargas, nullptr)) != -1;) {
        // optind has already moved past what was just read. The error branches below use this to
        // name the option as it was written.
        const char* escrito = argv[optind - 1];
        switch (letra) {
        // 1 is what getopt_long returns, under the leading '-', for an argument that is no option;
        // optarg holds it.
        case 1:
            posicionales.emplace_back(optarg);
            break;
        // Help returns at once, so later arguments are never checked; an error in an earlier one
        // has already returned.
        case 'h':
            opciones.accion = OpcionesCli::Accion::ayuda;
            return opciones;
        case version:
            opciones.accion = OpcionesCli::Accion::version;
            return opciones;
        case creados:
            opciones.soloCreados = true;
            break;
        case '0':
            opciones.separarConNul = true;
            break;
        case 'n':
            opciones.simular = true;
            break;
        case 'd':
            if (!leerDias(optarg, opciones.dias))
                return conError("El número de días debe ser un número entero de 1 a 999999999: \"" + std::string(optarg) + "\".");
            // Noted only to refuse -d together with --desde below, since dias always has a value.
            conDias = true;
            break;
        case desde:
            // The parsed day, or nothing; the check below turns nothing into an error.
            opciones.desde = leerDia(optarg);
            if (!opciones.desde)
                return conError("--desde admite una fecha AAAA-MM-DD que exista: \"" + std::string(optarg) + "\".");
            break;
        case desdeLaUltima:
            opciones.desdeLaUltima = true;
            break;
        case reemplazar:
            opciones.reemplazo = leerReemplazo(optarg);
            if (!opciones.reemplazo)
                return conError("--reemplazar admite cambiados, preguntar, siempre o nunca: \"" + std::string(optarg) + "\".");
            break;
        case fechas:
            opciones.fechas = leerFechas(optarg);
            if (!opciones.fechas)
                return conError("--fechas admite regional o iso: \"" + std::string(optarg) + "\".");
            break;
        case excluir:
            // A pattern of nothing but slashes, "/" for example, is empty once the folder-only
            // slash is taken off, so it is refused like an empty one.
            if (std::string_view(optarg).find_first_not_of('/') == std::string_view::npos)
                return conError("El patrón de --excluir está vacío: \"" + std::string(optarg) + "\".");
            opciones.excluir.emplace_back(optarg);
            break;
        case excluirLista:
            // Unlike --excluir, an empty or all-blank list just adds nothing.
            leerListaDeExclusion(optarg, opciones.excluir);
            break;
        case ':':
            // The argument that ends with the option: a long one as written,
            // a short one by its letter (it may close a group such as -0d).
            if (optopt == reemplazar)
                return conError("--reemplazar admite cambiados, preguntar, siempre o nunca: \"\".");
            // The options with a fixed set of values report a missing value the same way as an
            // empty one.
            if (optopt == fechas)
                return conError("--fechas admite regional o iso: \"\".");
            if (optopt == desde)
                return conError("--desde admite una fecha AAAA-MM-DD que exista: \"\".");
            // Both take patterns, so the message names whichever of the two was written.
            if (optopt == excluir || optopt == excluirLista)
                return conError("Falta el patrón después de " + nombreLargo(escrito) + ".");
            // Only -d and --dias are left among the options that take a value. "-0d" at the end
            // gives "-d", and "--dias" gives "--dias".
            return conError("Falta el número de días después de "
                            + (std::string_view(escrito).starts_with("--") ? nombreLargo(escrito) : "-d") + ".");
        default:
            // Unknown long options leave no value; a long option of ours
            // given a value it does not take leaves its own; anything
            // else is an unknown letter, maybe inside a group.
            if (optopt == 0)
                return conError("Opción desconocida: " + nombreLargo(escrito) + ".");
            // For example, "--creados=x" leaves optopt at creados, which the table holds, so the
            // message names --creados.
            if (esNuestra(optopt))
                return conError(nombreLargo(escrito) + " no admite un valor: \"" + escrito + "\".");
            // For example, "-0x" gives "Opción desconocida: -x.".
            return conError(std::string("Opción desconocida: -") + static_cast<char>(optopt) + ".");
        }
    }
    // Whatever getopt_long left from optind on, the arguments after "--" among them, is taken as
    // positional, even when it starts with '-'.
    for (int i = optind; i < argc; ++i)
        posicionales.push_back(copias[static_cast<std::size_t>(i)]);
    // Checked after the loop, so the order of the options does not matter.
    if (opciones.desde && (conDias || opciones.desdeLaUltima))
        return conError("--desde no va junto con -d ni con --desde-la-ultima: elija una.");
    return comprobado(std::move(opciones), posicionales);
}
