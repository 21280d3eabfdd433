#include "carpetaTemporal.h"
#include "colaDeRutas.h"
#include "descriptor.h"
#include "mensajes.h"
#include "opciones.h"
#include "regionales.h"
#include "salidaFilas.h"
#include "tarveloCliEnHijo.h"
#include "ultimaCopia.h"
#include "version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <clocale>
#include <cstring>
#include <sstream>
#include <csignal>
#include <grp.h>
#include <dirent.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using Accion = OpcionesCli::Accion;

struct CasoOpciones {
    std::vector<std::string> argumentos;
    Accion accion;
    std::int64_t dias;
    const char* error; // part of the message
};

void PrintTo(const CasoOpciones& caso, std::ostream* salida)
{
    for (const std::string& argumento : caso.argumentos)
        *salida << argumento << ' ';
}

class OpcionesTest : public testing::TestWithParam<CasoOpciones> {};

TEST_P(OpcionesTest, Lee)
{
    const OpcionesCli opciones = leerOpciones(GetParam().argumentos);
    EXPECT_EQ(opciones.accion, GetParam().accion);
    if (GetParam().accion == Accion::listar || GetParam().accion == Accion::copiar) {
        EXPECT_EQ(opciones.dias, GetParam().dias);
    }
    EXPECT_NE(opciones.error.find(GetParam().error), std::string::npos) << opciones.error;
}

INSTANTIATE_TEST_SUITE_P(Casos, OpcionesTest, testing::Values(
    CasoOpciones{{"/x"}, Accion::listar, 7, ""},
    CasoOpciones{{"-d", "30", "/x"}, Accion::listar, 30, ""},
    CasoOpciones{{"/x", "--dias", "999999999"}, Accion::listar, 999999999, ""},
    CasoOpciones{{"--dias=1", "/x"}, Accion::listar, 1, ""},
    CasoOpciones{{"--", "-raro"}, Accion::listar, 7, ""},
    CasoOpciones{{"-h"}, Accion::ayuda, 0, ""},
    CasoOpciones{{"/x", "--version"}, Accion::version, 0, ""},
    CasoOpciones{{}, Accion::error, 0, "Falta la carpeta de origen"},
    CasoOpciones{{"/x", "/y"}, Accion::copiar, 7, ""},
    CasoOpciones{{"-nd3", "/x", "/y"}, Accion::copiar, 3, ""},
    CasoOpciones{{"--simular", "/x"}, Accion::error, 0, "-n sirve solo para copiar: falta la carpeta de destino"},
    CasoOpciones{{"/x", ""}, Accion::error, 0, "Falta la carpeta de destino"},
    CasoOpciones{{"/x", " \t"}, Accion::error, 0, "Falta la carpeta de destino"},
    CasoOpciones{{"/x", "/y", "/z"}, Accion::error, 0, "Sobra el argumento: /z"},
    CasoOpciones{{"-x", "/x"}, Accion::error, 0, "Opción desconocida: -x"},
    CasoOpciones{{"/x", "-d"}, Accion::error, 0, "Falta el número de días"},
    CasoOpciones{{"-d", "0", "/x"}, Accion::error, 0, "de 1 a 999999999"},
    CasoOpciones{{"-d", "1000000000", "/x"}, Accion::error, 0, "de 1 a 999999999"},
    CasoOpciones{{"-d", "7x", "/x"}, Accion::error, 0, "de 1 a 999999999"},
    CasoOpciones{{"-d", "-3", "/x"}, Accion::error, 0, "de 1 a 999999999"},
    // Attached values, grouped letters, abbreviations, and "--".
    CasoOpciones{{"-d5", "/x"}, Accion::listar, 5, ""},
    CasoOpciones{{"-0d12", "/x"}, Accion::listar, 12, ""},
    CasoOpciones{{"/x", "-0", "-d", "3"}, Accion::listar, 3, ""},
    CasoOpciones{{"--dia=4", "/x"}, Accion::listar, 4, ""},
    CasoOpciones{{"--dias=", "/x"}, Accion::error, 0, "de 1 a 999999999: \"\""},
    CasoOpciones{{"-", "/y"}, Accion::copiar, 7, ""},
    CasoOpciones{{"-d", "2", "--", "-d5", "--ayuda"}, Accion::copiar, 2, ""},
    CasoOpciones{{"--", "/x", "--", "/z"}, Accion::error, 0, "Sobra el argumento: /z"},
    CasoOpciones{{"--reemplazar=siempre", "/x", "/y"}, Accion::copiar, 7, ""},
    CasoOpciones{{"--help", "-x"}, Accion::ayuda, 0, ""},
    CasoOpciones{{"-0h"}, Accion::ayuda, 0, ""},
    // Errors name the option as written, never getopt's own text.
    CasoOpciones{{"-0x", "/x"}, Accion::error, 0, "Opción desconocida: -x."},
    CasoOpciones{{"--creados", "-x0", "/x"}, Accion::error, 0, "Opción desconocida: -x."},
    CasoOpciones{{"--nada=3", "/x"}, Accion::error, 0, "Opción desconocida: --nada."},
    CasoOpciones{{"/x", "--dias"}, Accion::error, 0, "Falta el número de días después de --dias."},
    CasoOpciones{{"/x", "-0d"}, Accion::error, 0, "Falta el número de días después de -d."},
    CasoOpciones{{"/x", "/y", "--reemplazar"}, Accion::error, 0, "--reemplazar admite cambiados, preguntar, siempre o nunca"},
    CasoOpciones{{"--reemplazar", "a", "/x", "/y"}, Accion::error, 0, "--reemplazar admite cambiados, preguntar, siempre o nunca: \"a\""},
    CasoOpciones{{"--creados=no", "/x"}, Accion::error, 0, "--creados no admite un valor: \"--creados=no\"."},
    CasoOpciones{{"--fechas=iso", "/x"}, Accion::listar, 7, ""},
    CasoOpciones{{"--fechas", "ISO", "/x"}, Accion::error, 0, "--fechas admite regional o iso: \"ISO\"."},
    CasoOpciones{{"/x", "--fechas"}, Accion::error, 0, "--fechas admite regional o iso: \"\"."},
    CasoOpciones{{"--fechas", "regional", "/x", "/y"}, Accion::error, 0, "--fechas sirve solo para listar"},
    CasoOpciones{{"--excluir", "*.tmp", "/x", "/y"}, Accion::copiar, 7, ""},
    CasoOpciones{{"/x", "--excluir"}, Accion::error, 0, "Falta el patrón después de --excluir."},
    CasoOpciones{{"/x", "--excluir-lista"}, Accion::error, 0, "Falta el patrón después de --excluir-lista."},
    CasoOpciones{{"--excluir=", "/x"}, Accion::error, 0, "El patrón de --excluir está vacío: \"\"."},
    CasoOpciones{{"--excluir", "/", "/x"}, Accion::error, 0, "El patrón de --excluir está vacío: \"/\"."},
    CasoOpciones{{"--excluir-lista=", "/x"}, Accion::listar, 7, ""},
    CasoOpciones{{"--desde", "2026-02-28", "/x"}, Accion::listar, 7, ""},
    CasoOpciones{{"-d", "3", "--desde-la-ultima", "/x", "/y"}, Accion::copiar, 3, ""},
    CasoOpciones{{"--desde", "2026-02-29", "/x"}, Accion::error, 0, "--desde admite una fecha AAAA-MM-DD que exista: \"2026-02-29\"."},
    CasoOpciones{{"--desde=2026-2-01", "/x"}, Accion::error, 0, "--desde admite una fecha AAAA-MM-DD"},
    CasoOpciones{{"--desde=2026-02-01x", "/x"}, Accion::error, 0, "--desde admite una fecha AAAA-MM-DD"},
    CasoOpciones{{"/x", "--desde"}, Accion::error, 0, "--desde admite una fecha AAAA-MM-DD que exista: \"\"."},
    CasoOpciones{{"--desde", "2026-02-01", "-d", "3", "/x"}, Accion::error, 0, "--desde no va junto con -d ni con --desde-la-ultima"},
    CasoOpciones{{"--desde", "2026-02-01", "--desde-la-ultima", "/x", "/y"}, Accion::error, 0, "--desde no va junto"},
    CasoOpciones{{"--desde-la-ultima", "/x"}, Accion::error, 0, "--desde-la-ultima sirve solo para copiar"}));

// --desde takes the local midnight that starts its day.
TEST(Opciones, DesdeEsElComienzoDelDiaLocal)
{
    EXPECT_EQ(leerOpciones({"--desde", "2026-03-01", "/x"}).desde, inicioDelDia(2026, 3, 1));
    EXPECT_FALSE(leerOpciones({"/x"}).desde);
    EXPECT_TRUE(leerOpciones({"--desde-la-ultima", "/x", "/y"}).desdeLaUltima);
}

// The patterns in the order given, from both options; after "--" an
// option's name is a folder.
TEST(Opciones, LeenLosPatronesDeExclusion)
{
    const struct {
        std::vector<std::string> argumentos;
        std::vector<std::string> patrones;
        std::string origen;
    } casos[] = {
        {{"--excluir", "*.tmp", "--excluir=cache/", "-d3", "/x"}, {"*.tmp", "cache/"}, "/x"},
        {{"--excluir-lista", " *.tmp\t.git/  a b/ ", "/x", "--excluir", "c d"}, {"*.tmp", ".git/", "a", "b/", "c d"}, "/x"},
        {{"--excluir-lista", "", "/x"}, {}, "/x"},
        {{"--excluir", "-d", "--", "--excluir"}, {"-d"}, "--excluir"},
        {{"--", "--excluir", "x"}, {}, "--excluir"},
    };
    for (const auto& caso : casos) {
        const OpcionesCli opciones = leerOpciones(caso.argumentos);
        EXPECT_EQ(opciones.excluir, caso.patrones) << testing::PrintToString(caso.argumentos);
        EXPECT_EQ(opciones.origen, caso.origen) << testing::PrintToString(caso.argumentos);
    }
}

TEST(Opciones, LeenLasCarpetasYLasBanderas)
{
    const OpcionesCli opciones = leerOpciones({"-0d5", "--creados", "--", "-a"});
    EXPECT_EQ(opciones.origen, "-a");
    EXPECT_TRUE(opciones.separarConNul);
    EXPECT_TRUE(opciones.soloCreados);
    const OpcionesCli copia = leerOpciones({"/x", "--reemplazar", "nunca", "--", "--y"});
    EXPECT_EQ(copia.origen, "/x");
    EXPECT_EQ(copia.destino, "--y");
    EXPECT_EQ(copia.reemplazo, OpcionesCli::Reemplazo::nunca);
    EXPECT_FALSE(copia.fechas);
    EXPECT_FALSE(copia.simular);
    EXPECT_TRUE(leerOpciones({"-n", "/x", "/y"}).simular);
    EXPECT_EQ(leerOpciones({"--fechas", "iso", "/x"}).fechas, OpcionesCli::Fechas::iso);
}

// What escribirFila writes for one row.
std::string filaEscrita(const FilaResultado& fila, const ConfiguracionRegional& regional, bool separarConNul)
{
    char* texto = nullptr;
    std::size_t largo = 0;
    std::FILE* salida = open_memstream(&texto, &largo);
    escribirFila(salida, fila, {regional, false, separarConNul});
    std::fclose(salida);
    std::string resultado(texto, largo);
    std::free(texto);
    return resultado;
}

TEST(SalidaFilas, CincoCamposConSusTextosYSoloLoQueRompeLaLineaEscapado)
{
    const FilaResultado fila{"a\\b\tc\nd\re\xff", 1536, *fechaHoraDeCampos({2026, 12, 16, 14, 3, 7, 900}),
                             *fechaHoraDeCampos({2026, 3, 5, 0, 0, 0, 0})};
    const ConfiguracionRegional ar = regionalEspanolArgentina();
    EXPECT_EQ(filaEscrita(fila, ar, false), "a\\\\b\\tc\\nd\\re\xff\t1,5 KB\t16/12/26 14:03:07\t5/3/26\t1536\n");
    EXPECT_EQ(filaEscrita(fila, ar, true),
              std::string("a\\b\tc\nd\re\xff\t1,5 KB\t16/12/26 14:03:07\t5/3/26\t1536") + '\0');
    // The texts made from the settings are escaped as the path is.
    ConfiguracionRegional raras = ar;
    raras.separadorFecha = "\t";
    raras.separadorDecimal = "\\";
    EXPECT_EQ(filaEscrita({"/x", 1536, fila.creado, fila.creado}, raras, false),
              "/x\t1\\\\5 KB\t5\\t3\\t26\t5\\t3\\t26\t1536\n");
}

struct Resultado {
    int codigo; // the exit code, or 128 + the signal that ended the program
    std::string salida, errores;
};

// How tarvelo-cli is started: where its standard output goes, and whether
// it runs as an ordinary user (the tests run as root in CI).
struct Arranque {
    std::string salida;          // a file; empty: the test folder's "salida"
    bool tuberiaCerrada = false; // standard output is a pipe nobody reads
    bool erroresCerrados = false; // standard error is a pipe nobody reads
    bool comoOtroUsuario = false;
    rlim_t limiteDeArchivos = 0; // a soft limit of open files it starts with; 0: the test's own
    bool limiteDuro = false;     // the hard limit too
    const char* zonaHoraria = nullptr; // TZ of the program; none: the test's
    bool salidaDeSoloLectura = false; // standard output open for reading: every write fails
    std::string locales;              // LOCPATH: where the system's locales are made by the test
    std::string estado;               // XDG_STATE_HOME; empty: the test's
    // JOURNAL_STREAM; "errores": the device and inode of its standard error,
    // as where that is the journal.
    std::string diario;
};

int codigoDe(int estado)
{
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : WIFSIGNALED(estado) ? 128 + WTERMSIG(estado) : -1;
}

// Execs tarvelo-cli in this (forked) process with Spanish (Argentina)
// regional settings.
[[noreturn]] void ejecutarEnHijo(std::vector<std::string> argumentos, bool comoOtroUsuario,
                                 const std::string& locales = {})
{
    if (!locales.empty())
        setenv("LOCPATH", locales.c_str(), 1);
    if (comoOtroUsuario && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0
                                              || setresuid(65534, 65534, 65534) != 0))
        _exit(126);
    ejecutarTarveloCli(std::move(argumentos));
}

// Runs tarvelo-cli; its output goes to files in the test's folder.
Resultado ejecutar(const CarpetaTemporal& tmp, std::vector<std::string> argumentos, const Arranque& arranque = {})
{
    const std::string salida = arranque.salida.empty() ? tmp / "salida" : arranque.salida, errores = tmp / "errores";
    int tubo[2] = {-1, -1};
    const bool cerrada = arranque.tuberiaCerrada || arranque.erroresCerrados;
    if (cerrada && pipe(tubo) != 0)
        return {-1, {}, {}};
    const pid_t hijo = fork();
    if (hijo == 0) {
        const int modo = arranque.salidaDeSoloLectura ? O_RDONLY : O_WRONLY | O_TRUNC;
        // Opened with O_CLOEXEC: the program starts with standard output and
        // error only, as from a shell.
        const int deSalida = arranque.tuberiaCerrada ? tubo[1] : open(salida.c_str(), modo | O_CREAT | O_CLOEXEC, 0644);
        const int deErrores = arranque.erroresCerrados
                                  ? tubo[1]
                                  : open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(deSalida, 1);
        dup2(deErrores, 2);
        if (cerrada) {
            close(tubo[0]);
            close(tubo[1]);
        }
        rlimit limite{};
        if (arranque.limiteDeArchivos != 0 && getrlimit(RLIMIT_NOFILE, &limite) == 0) {
            limite.rlim_cur = arranque.limiteDeArchivos;
            if (arranque.limiteDuro)
                limite.rlim_max = arranque.limiteDeArchivos;
            setrlimit(RLIMIT_NOFILE, &limite);
        }
        if (arranque.zonaHoraria != nullptr)
            setenv("TZ", arranque.zonaHoraria, 1);
        if (!arranque.estado.empty())
            setenv("XDG_STATE_HOME", arranque.estado.c_str(), 1);
        struct stat errores {};
        if (arranque.diario == "errores" && fstat(2, &errores) == 0)
            setenv("JOURNAL_STREAM", (std::to_string(errores.st_dev) + ":" + std::to_string(errores.st_ino)).c_str(), 1);
        else if (!arranque.diario.empty())
            setenv("JOURNAL_STREAM", arranque.diario.c_str(), 1);
        ejecutarEnHijo(std::move(argumentos), arranque.comoOtroUsuario, arranque.locales);
    }
    if (cerrada) {
        close(tubo[0]);
        close(tubo[1]);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    const bool salidaPropia = arranque.salida.empty() && !arranque.tuberiaCerrada;
    return {codigoDe(estado), salidaPropia ? leerContenido(salida) : std::string(), leerContenido(errores)};
}

TEST(TarveloCli, ListaFilasYResumen)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    tmp.escribir("origen/a.txt", std::string(1536, 'a'));
    tmp.escribir("origen/con\ttab", "b");

    const Resultado r = ejecutar(tmp, {"-d", "3", origen});
    EXPECT_EQ(r.codigo, 0);
    std::vector<std::string> lineas;
    std::istringstream flujo(r.salida);
    for (std::string linea; std::getline(flujo, linea);)
        lineas.push_back(linea);
    std::sort(lineas.begin(), lineas.end());
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_TRUE(lineas[0].starts_with(origen + "/a.txt\t1,5 KB\t")) << lineas[0];
    EXPECT_TRUE(lineas[0].ends_with("\t1536")) << lineas[0];
    EXPECT_TRUE(lineas[1].starts_with(origen + "/con\\ttab\t1 bytes\t")) << lineas[1];
    EXPECT_EQ(r.errores, "2 archivos\nTamaño total 1,5 KB\n");
}

TEST(TarveloCli, SeparadorNulSinEscapes)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    tmp.escribir("origen/linea\nnueva", "b");
    const Resultado r = ejecutar(tmp, {"-0", origen});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.salida.starts_with(origen + "/linea\nnueva\t1 bytes\t"));
    EXPECT_TRUE(r.salida.ends_with(std::string("\t1") + '\0'));
}

TEST(TarveloCli, SinResultados)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    fijarModificado(tmp.escribir("origen/viejo"), {1'000'000'000, 0});
    const Resultado r = ejecutar(tmp, {"--dias", "30", origen});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(r.errores, "No se encontraron archivos que coincidan con el rango de días indicado.\n");
}

TEST(TarveloCli, EntradaIncorrectaSaleConDos)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp.escribir("archivo");
    const std::vector<std::vector<std::string>> casos = {
        {}, {"--nada", tmp.ruta()}, {"-d", "0", tmp.ruta()}, {tmp.ruta(), tmp.ruta(), tmp.ruta()}, {tmp / "no-existe"}, {archivo},
    };
    // The command line's own errors end with the hint, the others are one line.
    const std::size_t deLaLinea = 4;
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const Resultado r = ejecutar(tmp, casos[i]);
        EXPECT_EQ(r.codigo, 2);
        EXPECT_EQ(r.salida, "");
        EXPECT_TRUE(r.errores.starts_with("tarvelo-cli: ")) << r.errores;
        const std::string sugerencia = "\nPruebe 'tarvelo-cli --ayuda' para más información.\n";
        EXPECT_EQ(r.errores.ends_with(sugerencia), i < deLaLinea) << r.errores;
        EXPECT_EQ(std::count(r.errores.begin(), r.errores.end(), '\n'), i < deLaLinea ? 2 : 1) << r.errores;
    }
    // getopt's own English texts never show.
    EXPECT_EQ(ejecutar(tmp, {"-q", tmp.ruta()}).errores,
              "tarvelo-cli: Opción desconocida: -q.\nPruebe 'tarvelo-cli --ayuda' para más información.\n");
}

// A name made to clear the screen and show forged text, listed at a
// terminal: its control characters come escaped; through a pipe, raw.
TEST(TarveloCli, FilasEnLaTerminalEscapanLosControles)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    tmp.escribir("origen/x\033[2J\033[Hfalso", "x");
    int maestro = -1;
    const pid_t hijo = forkpty(&maestro, nullptr, nullptr, nullptr);
    if (hijo == 0) {
        dup2(open((tmp / "errores").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execl(RUTA_TARVELO_CLI, RUTA_TARVELO_CLI, origen.c_str(), nullptr);
        _exit(127);
    }
    std::string pantalla;
    char bloque[4096];
    for (ssize_t n; (n = read(maestro, bloque, sizeof bloque)) > 0;)
        pantalla.append(bloque, static_cast<std::size_t>(n));
    close(maestro);
    waitpid(hijo, nullptr, 0);
    EXPECT_EQ(pantalla.find('\033'), std::string::npos) << pantalla;
    EXPECT_NE(pantalla.find(origen + "/x\\033[2J\\033[Hfalso\t"), std::string::npos) << pantalla;
    EXPECT_EQ(ejecutar(tmp, {origen}).salida.find(origen + "/x\033[2J\033[Hfalso\t"), 0u);
}

TEST(TarveloCli, AyudaYVersion)
{
    CarpetaTemporal tmp;
    EXPECT_EQ(ejecutar(tmp, {"--version"}).salida, std::string("tarvelo-cli ") + versionTarvelo + "\n");
    const Resultado ayuda = ejecutar(tmp, {"--ayuda"});
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_TRUE(ayuda.salida.starts_with("Uso: tarvelo-cli"));
}

// What date -d reads in a text: seconds since 1970; -1 when it reads nothing.
std::int64_t segundosSegunDate(const std::string& texto)
{
    const std::string orden = "date -d '" + texto + "' +%s 2>/dev/null";
    std::FILE* salida = popen(orden.c_str(), "r");
    char linea[64] = "";
    const bool leido = salida != nullptr && std::fgets(linea, sizeof linea, salida) != nullptr;
    const bool bien = salida != nullptr && pclose(salida) == 0;
    return leido && bien ? std::strtoll(linea, nullptr, 10) : -1;
}

// The date fields of each row, by file name.
std::map<std::string, std::pair<std::string, std::string>> fechasDeLasFilas(const std::string& salida)
{
    std::map<std::string, std::pair<std::string, std::string>> fechas;
    std::istringstream flujo(salida);
    for (std::string linea; std::getline(flujo, linea);) {
        std::vector<std::string> campos;
        std::istringstream filas(linea);
        for (std::string campo; std::getline(filas, campo, '\t');)
            campos.push_back(campo);
        if (campos.size() == 5)
            fechas[campos[0].substr(campos[0].rfind('/') + 1)] = {campos[2], campos[3]};
    }
    return fechas;
}

TEST(TarveloCli, FechasIsoQueDateLeeDeVuelta)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    const Instante invierno{1768471200, 250'000'000}, verano{1782900000, 0};
    const std::int64_t antes = instanteActual().segundos;
    fijarModificado(tmp.escribir("origen/invierno"), invierno);
    fijarModificado(tmp.escribir("origen/verano"), verano);
    const std::int64_t despues = instanteActual().segundos;

    // Selected by creation (now); the modification stamps lie in both seasons.
    Arranque enMadrid;
    enMadrid.zonaHoraria = "Europe/Madrid";
    const Resultado r = ejecutar(tmp, {"--creados", "--fechas", "iso", "-d1", origen}, enMadrid);
    EXPECT_EQ(r.codigo, 0) << r.errores;
    const auto fechas = fechasDeLasFilas(r.salida);
    ASSERT_EQ(fechas.size(), 2u) << r.salida;
    EXPECT_EQ(fechas.at("invierno").first, "2026-01-15T11:00:00+01:00");
    EXPECT_EQ(fechas.at("verano").first, "2026-07-01T12:00:00+02:00");
    EXPECT_EQ(segundosSegunDate(fechas.at("invierno").first), invierno.segundos);
    EXPECT_EQ(segundosSegunDate(fechas.at("verano").first), verano.segundos);
    for (const auto& [nombre, fecha] : fechas) {
        const std::int64_t creado = segundosSegunDate(fecha.second);
        EXPECT_TRUE(creado >= antes && creado <= despues) << nombre << ": " << fecha.second;
    }

    // The regional texts stay the default, and can be asked for by name.
    const Resultado regional = ejecutar(tmp, {"--creados", "-d1", origen}, enMadrid);
    EXPECT_EQ(fechasDeLasFilas(regional.salida).at("verano").first, "1/7/26 12:00:00");
    EXPECT_EQ(ejecutar(tmp, {"--creados", "-d1", "--fechas=regional", origen}, enMadrid).salida, regional.salida);
}

} // namespace

namespace {


class CopiaCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        origen = tmp.carpeta("origen");
        tmp.escribir("origen/a.txt", "nuevo");
        tmp.escribir("origen/sub/b.txt", "bb");
    }

    CarpetaTemporal tmp;
    std::string origen;
};

TEST_F(CopiaCliTest, CopiaConLaMismaEstructuraYCreaElDestino)
{
    tmp.carpeta("copias");
    const Resultado r = ejecutar(tmp, {origen, tmp / "copias/hoy"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(r.errores, "Copiados 2 de 2 archivos (7 bytes).\n");
    EXPECT_EQ(leerContenido(tmp / "copias/hoy/a.txt"), "nuevo");
    EXPECT_EQ(leerContenido(tmp / "copias/hoy/sub/b.txt"), "bb");
}

// A home with a FIFO: every scheduled run would fail for it otherwise.
// The listing and the copy leave out the same files; a folder left out is
// not made at the destination.
TEST_F(CopiaCliTest, ExcluirDejaFueraLoMismoAlListarYAlCopiar)
{
    tmp.escribir("origen/basura.tmp", "t");
    tmp.escribir("origen/sub/cache/c", "c");
    tmp.escribir("origen/.git/config", "g");
    const std::vector<std::string> patrones{"--excluir", "*.tmp", "--excluir=sub/cache/", "--excluir-lista", ".git/ x"};
    std::vector<std::string> argumentos = patrones;
    argumentos.push_back(origen);
    const Resultado lista = ejecutar(tmp, argumentos);
    EXPECT_EQ(lista.codigo, 0);
    std::vector<std::string> rutas;
    std::istringstream flujo(lista.salida);
    for (std::string linea; std::getline(flujo, linea);)
        if (linea.starts_with(origen))
            rutas.push_back(linea.substr(0, linea.find('\t')));
    std::sort(rutas.begin(), rutas.end());
    EXPECT_EQ(rutas, (std::vector<std::string>{origen + "/a.txt", origen + "/sub/b.txt"}));

    argumentos.push_back(tmp / "destino");
    const Resultado copia = ejecutar(tmp, argumentos);
    EXPECT_EQ(copia.codigo, 0) << copia.errores;
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo");
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt"), "bb");
    for (const char* fuera : {"destino/basura.tmp", "destino/sub/cache", "destino/.git"})
        EXPECT_FALSE(std::filesystem::exists(tmp / fuera)) << fuera;
}

TEST_F(CopiaCliTest, UnaTuberiaEnElOrigenNoEsUnError)
{
    ASSERT_EQ(mkfifo((tmp / "origen/sub/tuberia").c_str(), 0600), 0);
    const Resultado r = ejecutar(tmp, {origen, tmp / "destino"});
    EXPECT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(r.errores, "Copiados 2 de 3 archivos (7 bytes). No son archivos comunes: 1.\n");
}

// Without a terminal the default replaces what changed and leaves what is
// up to date; each mode by the same rule.
TEST_F(CopiaCliTest, ExistentesSinTerminalSegunElModo)
{
    struct Caso {
        std::vector<std::string> modo;
        const char* resumen;
        const char* contenido; // of destino/a.txt after the run
    };
    for (const Caso& caso : {Caso{{}, "Copiados 1 de 2 archivos (5 bytes). Al día: 1.\n", "nuevo"},
                             Caso{{"--reemplazar", "cambiados"}, "Copiados 1 de 2 archivos (5 bytes). Al día: 1.\n", "nuevo"},
                             Caso{{"--reemplazar", "nunca"}, "Copiados 0 de 2 archivos (0 bytes). Al día: 1. Conservados: 1.\n", "viejo"},
                             Caso{{"--reemplazar", "siempre"}, "Copiados 2 de 2 archivos (7 bytes).\n", "nuevo"}}) {
        // b.txt is up to date; a.txt was changed since the last copy.
        ASSERT_EQ(ejecutar(tmp, {"--reemplazar", "siempre", origen, tmp / "destino"}).codigo, 0);
        tmp.escribir("destino/a.txt", "viejo");
        std::vector<std::string> argumentos = caso.modo;
        argumentos.insert(argumentos.end(), {origen, tmp / "destino"});
        const Resultado r = ejecutar(tmp, argumentos);
        EXPECT_EQ(r.codigo, 0) << r.errores;
        EXPECT_EQ(r.errores, caso.resumen) << caso.contenido;
        EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), caso.contenido) << r.errores;
        EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt"), "bb");
    }
}

TEST_F(CopiaCliTest, UnFalloDaCodigoUnoYSuMotivo)
{
    tmp.carpeta("destino/a.txt"); // a folder takes the file's place
    const Resultado r = ejecutar(tmp, {"--reemplazar=nunca", origen, tmp / "destino"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "Copiados 1 de 2 archivos (2 bytes). Con errores: 1.\n" + origen + "/a.txt: El destino es una carpeta\n");
}

// Where standard error is the journal, failure lines have its error
// priority and the others none; a JOURNAL_STREAM of another file (a
// terminal started from the desktop keeps it) changes nothing.
TEST_F(CopiaCliTest, FallosConLaPrioridadDeErrorDelDiario)
{
    tmp.carpeta("destino/a.txt");
    const struct {
        std::string diario;
        std::string prioridad;
    } casos[] = {{"errores", "<3>"}, {"1:2", ""}, {"", ""}};
    for (const auto& caso : casos) {
        Arranque arranque;
        arranque.diario = caso.diario;
        Resultado r = ejecutar(tmp, {"--reemplazar=nunca", origen, tmp / "destino"}, arranque);
        EXPECT_TRUE(r.errores.starts_with("Copiados ")) << r.errores;
        EXPECT_TRUE(r.errores.ends_with(".\n" + caso.prioridad + origen + "/a.txt: El destino es una carpeta\n"))
            << r.errores;
        r = ejecutar(tmp, {tmp / "no-existe"}, arranque);
        EXPECT_EQ(r.errores, caso.prioridad + "tarvelo-cli: La carpeta de origen no existe o no es una carpeta: "
                                 + tmp / "no-existe\n");
    }
}

// --desde-la-ultima: the first copy takes its days; the next ones what
// changed since the last that ended well (an hour before it), however many
// days ago; one that fails leaves the note as it was; a note later than
// now (the clock was put back) is not taken.
TEST_F(CopiaCliTest, DesdeLaUltimaCopiaCorrecta)
{
    using std::chrono::hours;
    const auto ahora = std::chrono::system_clock::now();
    const auto haceDias = [&](int dias) { return ahora - hours(24 * dias); };
    const auto fijar = [&](const std::string& nombre, std::chrono::system_clock::time_point momento) {
        fijarModificado(tmp.escribir("origen/" + nombre), instanteDe(momento));
    };
    fijar("a.txt", haceDias(2));
    fijar("sub/b.txt", haceDias(20));
    const std::string destino = tmp / "destino", estado = tmp / "estado";
    Arranque arranque;
    arranque.estado = estado;
    const std::vector<std::string> argumentos{"-d", "7", "--desde-la-ultima", origen, destino};

    Resultado r = ejecutar(tmp, argumentos, arranque);
    EXPECT_EQ(r.errores, "Copiados 1 de 1 archivos (1 bytes).\n");
    const auto primera = ultimaCopiaCorrecta(origen, destino, estado + "/tarvelo");
    ASSERT_TRUE(primera);
    EXPECT_GE(*primera, ahora);

    ASSERT_TRUE(anotarCopiaCorrecta(origen, destino, haceDias(15), estado + "/tarvelo"));
    fijar("diez", haceDias(10));
    fijar("quince-y-media-hora", haceDias(15) - std::chrono::minutes(30));
    fijar("dieciseis", haceDias(16));
    r = ejecutar(tmp, argumentos, arranque);
    EXPECT_EQ(r.codigo, 0);
    // a.txt, there already, is the third.
    EXPECT_TRUE(r.errores.starts_with("Copiados 2 de 3 archivos (2 bytes).")) << r.errores;
    EXPECT_EQ(leerContenido(destino + "/quince-y-media-hora"), "x");
    EXPECT_EQ(leerContenido(destino + "/dieciseis"), "");
    EXPECT_GE(ultimaCopiaCorrecta(origen, destino, estado + "/tarvelo"), ahora);

    ASSERT_TRUE(anotarCopiaCorrecta(origen, destino, haceDias(15), estado + "/tarvelo"));
    tmp.carpeta("destino/choca");
    fijar("choca", ahora);
    r = ejecutar(tmp, argumentos, arranque);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(ultimaCopiaCorrecta(origen, destino, estado + "/tarvelo"), haceDias(15));

    std::filesystem::remove(destino + "/choca");
    ASSERT_TRUE(anotarCopiaCorrecta(origen, destino, ahora + hours(24 * 10), estado + "/tarvelo"));
    r = ejecutar(tmp, argumentos, arranque);
    EXPECT_TRUE(r.errores.starts_with("Copiados 1 de 2 archivos (1 bytes).")) << "los 7 días: a.txt y choca";
}

// Where the note cannot be written the copy says so and ends with 1.
TEST_F(CopiaCliTest, SinPoderAnotarLaCopiaLoDice)
{
    tmp.escribir("estado/tarvelo", "un archivo en el camino");
    Arranque arranque;
    arranque.estado = tmp / "estado";
    const Resultado r = ejecutar(tmp, {"--desde-la-ultima", origen, tmp / "destino"}, arranque);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "Copiados 2 de 2 archivos (7 bytes).\ntarvelo-cli: no se pudo anotar la copia en " + tmp / "estado/tarvelo"
                             + ": Una parte de la ruta no es una carpeta. La próxima copia con --desde-la-ultima tomará también estos archivos.\n");
}

// --desde lists the files changed from the local midnight of its day on.
TEST_F(CopiaCliTest, DesdeUnDia)
{
    Arranque arranque;
    arranque.zonaHoraria = "America/Argentina/Buenos_Aires";
    fijarModificado(origen + "/a.txt", {1768446000, 0});     // 2026-01-15 00:00 -03
    fijarModificado(origen + "/sub/b.txt", {1768445999, 0}); // a second before
    const Resultado r = ejecutar(tmp, {"--desde", "2026-01-15", "--fechas", "iso", origen}, arranque);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.salida.starts_with(origen + "/a.txt\t5 bytes\t2026-01-15T00:00:00-03:00\t")) << r.salida;
    EXPECT_EQ(std::count(r.salida.begin(), r.salida.end(), '\n'), 1) << r.salida;
}

TEST_F(CopiaCliTest, UsoIncorrecto)
{
    const std::string archivo = tmp.escribir("archivo");
    for (const auto& argumentos : std::vector<std::vector<std::string>>{
             {origen, archivo}, {"--reemplazar", "a-veces", origen, tmp / "d"}, {"-0", origen, tmp / "d"},
             {"--reemplazar", "siempre", origen}}) {
        const Resultado r = ejecutar(tmp, argumentos);
        EXPECT_EQ(r.codigo, 2) << r.errores;
        // The command line's own errors add the hint to the help.
        const bool deLaLinea = argumentos[1] != archivo;
        EXPECT_EQ(std::count(r.errores.begin(), r.errores.end(), '\n'), deLaLinea ? 2 : 1) << r.errores;
    }
    EXPECT_EQ(access((tmp / "d").c_str(), F_OK), -1);
}

} // namespace

namespace {

TEST(TextoVisible, EscapaLosCaracteresDeControl)
{
    EXPECT_EQ(textoVisible("a\nb\tc\rd\033[31me\x7f\x01 ñ € \xc2\x9b" "fin\\ \x9b\xff\xe2\x82"),
              "a\\nb\\tc\\rd\\033[31me\\x7f\\x01 ñ € \\xc2\\x9bfin\\\\ \\x9b\\xff\\xe2\\x82");
}

class LecturaCliTest : public testing::Test {
protected:
    void SetUp() override
    {
        chmod(tmp.ruta().c_str(), 0755); // readable by the ordinary user the test runs as
        origen = tmp.carpeta("origen");
        tmp.escribir("origen/a.txt", "a");
        tmp.escribir("origen/cerrada/oculto.txt", "o");
        chmod((tmp / "origen/cerrada").c_str(), 0);
    }
    void TearDown() override { chmod((tmp / "origen/cerrada").c_str(), 0755); }

    CarpetaTemporal tmp;
    std::string origen;
};

TEST_F(LecturaCliTest, CarpetaIlegibleSeNombraYDaCodigoUno)
{
    const std::string aviso = "tarvelo-cli: no se pudo leer " + origen + "/cerrada: Permiso denegado\n";
    Arranque comoOtro;
    comoOtro.comoOtroUsuario = true;
    comoOtro.salida = "/dev/null";
    const Resultado lista = ejecutar(tmp, {origen}, comoOtro);
    EXPECT_EQ(lista.codigo, 1);
    EXPECT_EQ(lista.errores, aviso + "1 archivos\nTamaño total 1 bytes\n");
    tmp.carpeta("destino");
    chmod((tmp / "destino").c_str(), 0777);
    const Resultado copia = ejecutar(tmp, {origen, tmp / "destino"}, comoOtro);
    EXPECT_EQ(copia.codigo, 1);
    EXPECT_EQ(copia.errores, aviso + "Copiados 1 de 1 archivos (1 bytes).\n");
}

// `tarvelo-cli … 2>&1 | head -1`: the messages cannot be written, the copy
// goes on all the same and its exit code says how it ended.
TEST_F(LecturaCliTest, ErroresCerradosNoDetienenLaCopia)
{
    tmp.carpeta("destino");
    chmod((tmp / "destino").c_str(), 0777);
    for (int i = 0; i < 20; ++i) {
        tmp.escribir("origen/f-" + std::to_string(i), "nuevo");
        fijarModificado(tmp.escribir("destino/f-" + std::to_string(i), "viejo"), {1'000'000'000, 0});
    }
    Arranque sinErrores;
    sinErrores.comoOtroUsuario = true;
    sinErrores.erroresCerrados = true;
    const Resultado r = ejecutar(tmp, {"--reemplazar", "siempre", origen, tmp / "destino"}, sinErrores);
    EXPECT_EQ(r.codigo, 1); // the unreadable folder
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "a");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(leerContenido(tmp / ("destino/f-" + std::to_string(i))), "nuevo") << i;
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST(TarveloCli, SalidaQueNoSePuedeEscribir)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    tmp.escribir("origen/a.txt", "a");
    Arranque lleno;
    lleno.salida = "/dev/full";
    Resultado r = ejecutar(tmp, {origen}, lleno);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "tarvelo-cli: no se pudo escribir la lista: No queda espacio en el disco\n");
    Arranque tuberia;
    tuberia.tuberiaCerrada = true;
    r = ejecutar(tmp, {origen}, tuberia);
    EXPECT_EQ(r.codigo, 128 + SIGPIPE);
    EXPECT_EQ(r.errores, "");
}

// A failure the program has no sentence of its own for (a write refused
// with EBADF) is told in the system's words, in the user's language.
TEST(TarveloCli, ErrorSinFrasePropiaConElTextoDelSistema)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    tmp.escribir("origen/a.txt", "a");
    Arranque soloLectura;
    soloLectura.salida = tmp / "salida";
    soloLectura.salidaDeSoloLectura = true;
    soloLectura.locales = tmp.carpeta("locales");
    const std::string hacer = "localedef -i es_AR -f UTF-8 " + soloLectura.locales + "/es_AR.UTF-8 >/dev/null 2>&1";
    [[maybe_unused]] const int hecho = std::system(hacer.c_str());
    setenv("LOCPATH", soloLectura.locales.c_str(), 1);
    const locale_t espanol = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "es_AR.UTF-8", static_cast<locale_t>(0));
    unsetenv("LOCPATH");
    if (espanol == static_cast<locale_t>(0))
        GTEST_SKIP() << "no se pudo hacer la configuración regional es_AR (localedef, paquete locales)";
    const std::string texto = strerror_l(EBADF, espanol);
    const locale_t c = newlocale(LC_MESSAGES_MASK, "C", static_cast<locale_t>(0));
    EXPECT_NE(texto, strerror_l(EBADF, c)) << "sin traducción: paquete libc-l10n";
    freelocale(c);
    freelocale(espanol);

    const Resultado r = ejecutar(tmp, {origen}, soloLectura);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.errores, "tarvelo-cli: no se pudo escribir la lista: " + texto + "\n");
    EXPECT_EQ(r.errores.find("número"), std::string::npos);
}

// `ulimit -n 16`: the program raises the soft limit to the hard one, so a
// tree deeper and wider than 16 descriptors is copied whole.
TEST(TarveloCli, ConPocosDescriptoresAlEmpezarCopiaTodo)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    for (int carpeta = 0; carpeta < 40; ++carpeta)
        for (int archivo = 0; archivo < 10; ++archivo)
            tmp.escribir("origen/c" + std::to_string(carpeta) + "/d/f" + std::to_string(archivo), "x");
    Arranque pocos;
    pocos.limiteDeArchivos = 16;
    const Resultado r = ejecutar(tmp, {origen, tmp / "destino"}, pocos);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "Copiados 400 de 400 archivos (400 bytes).\n");
}

// A tree below carpeta: anchos[0] folders c0, c1…, each with anchos[1]
// folders s0…, then t0…; the last number is of files f0… in each deepest folder.
void escribirArbol(CarpetaTemporal& tmp, const std::string& carpeta, const std::vector<int>& anchos,
                   std::size_t nivel = 0)
{
    const bool archivos = nivel + 1 == anchos.size();
    for (int i = 0; i < anchos[nivel]; ++i) {
        const std::string ruta = carpeta + "/" + (archivos ? 'f' : "cst"[nivel]) + std::to_string(i);
        if (archivos)
            tmp.escribir(ruta);
        else
            escribirArbol(tmp, ruta, anchos, nivel + 1);
    }
}

// `ulimit -n 32`, hard limit too: files wait for descriptors the scan and
// the other copies give back, none fails for want of one; a limit that
// cannot copy one file is one message.
TEST(TarveloCli, ConPocosDescriptoresNingunArchivoFallaPorEllos)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    escribirArbol(tmp, "origen", {60, 4, 16});
    Arranque pocos;
    pocos.limiteDeArchivos = 32;
    pocos.limiteDuro = true;
    const Resultado r = ejecutar(tmp, {origen, tmp / "destino"}, pocos);
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "Copiados 3840 de 3840 archivos (3,75 KB).\n") << r.errores.substr(0, 2000);

    pocos.limiteDeArchivos = 12;
    const Resultado escaso = ejecutar(tmp, {origen, tmp / "otro"}, pocos);
    EXPECT_EQ(escaso.codigo, 1);
    EXPECT_EQ(escaso.errores,
              "tarvelo-cli: el límite de archivos abiertos (12) no alcanza para copiar: hacen falta al menos 16\n");
}

// Hard limits of 16 and 24: the scan's own opens of folders, beside the
// copy holding descriptors, wait for one as the copy's do; no folder is
// left unread, listed or copied, run after run.
TEST(TarveloCli, ConPocosDescriptoresNingunaCarpetaQuedaSinLeer)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    escribirArbol(tmp, "origen", {8, 5, 5, 2});
    for (const rlim_t limite : {16, 24}) {
        Arranque pocos;
        pocos.limiteDeArchivos = limite;
        pocos.limiteDuro = true;
        for (int vez = 0; vez < 10; ++vez) {
            const std::string destino = tmp / "destino";
            const Resultado copia = ejecutar(tmp, {origen, destino}, pocos);
            std::filesystem::remove_all(destino);
            const Resultado lista = ejecutar(tmp, {"-d", "1", origen}, pocos);
            const auto filas = std::count(lista.salida.begin(), lista.salida.end(), '\n');
            const bool bien = copia.codigo == 0 && copia.errores == "Copiados 400 de 400 archivos (400 bytes).\n"
                              && lista.codigo == 0 && filas == 400;
            EXPECT_TRUE(bien) << "límite " << limite << ", vez " << vez << ": copia " << copia.codigo << " "
                              << copia.errores.substr(0, 500) << "; lista " << lista.codigo << ", " << filas
                              << " filas " << lista.errores.substr(0, 500);
            if (!bien)
                break;
        }
    }
}

// 400 levels of folders, paths of some 7,600 bytes, beyond what one system
// call takes: every file listed is copied, to the same depth.
TEST(TarveloCli, ArbolMuyHondoSeCopiaEntero)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    std::string relativa;
    {
        Descriptor carpeta(open(origen.c_str(), O_RDONLY | O_DIRECTORY));
        for (int nivel = 0; nivel < 400; ++nivel) {
            const std::string nombre = "nivel_mas_largo_" + std::to_string(1000 + nivel);
            relativa += "/" + nombre;
            ASSERT_EQ(mkdirat(carpeta.numero(), nombre.c_str(), 0755), 0);
            carpeta = Descriptor(openat(carpeta.numero(), nombre.c_str(), O_RDONLY | O_DIRECTORY));
            if (nivel % 50 == 49)
                Descriptor(openat(carpeta.numero(), "archivo.txt", O_WRONLY | O_CREAT, 0644));
        }
        // The deepest folder keeps its own mode in the copy.
        ASSERT_EQ(fchmod(carpeta.numero(), 0750), 0);
    }
    ASSERT_GT(relativa.size(), 7000u);
    const Resultado r = ejecutar(tmp, {origen, tmp / "destino"});
    EXPECT_EQ(r.codigo, 0) << r.errores.substr(0, 1000);
    EXPECT_EQ(r.errores, "Copiados 8 de 8 archivos (0 bytes).\n");
    Descriptor copia(open((tmp / "destino").c_str(), O_PATH | O_DIRECTORY));
    std::string_view resto(relativa);
    for (std::size_t desde = 1; copia.abierto() && desde < resto.size();) {
        const std::size_t fin = std::min(resto.find('/', desde), resto.size());
        copia = Descriptor(openat(copia.numero(), std::string(resto.substr(desde, fin - desde)).c_str(), O_PATH));
        desde = fin + 1;
    }
    ASSERT_TRUE(copia.abierto());
    struct stat datos {};
    ASSERT_EQ(fstatat(copia.numero(), "archivo.txt", &datos, 0), 0);
    ASSERT_EQ(fstat(copia.numero(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 07777, 0750u);
}

// A kill right after a temporary is made, before it is marked as ours (strace
// delivers SIGKILL as the mark is set): the next run leaves no temporary.
TEST_F(CopiaCliTest, UnaMuerteAlCrearElTemporalNoDejaResto)
{
    if (access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "sin strace (paquete strace)";
    tmp.escribir("destino/a.txt", "viejo y distinto");
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        setenv("LC_ALL", "es_AR.UTF-8", 1);
        execl("/usr/bin/strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=fsetxattr", "-e",
              "inject=fsetxattr:signal=SIGKILL", RUTA_TARVELO_CLI, "--reemplazar", "siempre", origen.c_str(),
              (tmp / "destino").c_str(), nullptr);
        _exit(127);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    ASSERT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo y distinto");
    const Resultado r = ejecutar(tmp, {"--reemplazar", "nunca", origen, tmp / "destino"});
    EXPECT_EQ(r.codigo, 0) << r.errores;
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
    EXPECT_EQ(temporalesEn(tmp / "destino/sub"), 0u);
}

TEST_F(CopiaCliTest, NombresConCaracteresDeControlSeEscapan)
{
    tmp.escribir("origen/a\nb\033[31m", "x");
    tmp.carpeta("destino/a\nb\033[31m"); // a folder in the way makes it fail
    const Resultado r = ejecutar(tmp, {origen, tmp / "destino"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.errores.find(origen + "/a\\nb\\033[31m: El destino es una carpeta\n"), std::string::npos) << r.errores;
    EXPECT_EQ(r.errores.find('\033'), std::string::npos);
}

// A destination that cannot be made is one message, and nothing is written.
TEST_F(CopiaCliTest, DestinoQueNoSePuedeCrearEsUnSoloMensaje)
{
    tmp.escribir("archivo");
    tmp.carpeta("media");
    const struct {
        const char* destino;
        const char* motivo;
    } casos[] = {
        {"archivo/destino", "Una parte de la ruta no es una carpeta"},
        // The drive is not connected.
        {"media/RESPALDO/fotos", "No existe la carpeta que la contiene; puede que el disco no esté conectado."},
    };
    for (const auto& caso : casos) {
        const Resultado r = ejecutar(tmp, {origen, tmp / caso.destino});
        EXPECT_EQ(r.codigo, 1) << caso.destino;
        EXPECT_EQ(r.errores, "tarvelo-cli: no se pudo crear ni abrir la carpeta de destino " + tmp / caso.destino + ": "
                                 + caso.motivo + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "media"));
}

TEST_F(CopiaCliTest, DestinoDentroDelOrigenOIgualAlOrigen)
{
    const std::string nota = "La carpeta de destino está dentro de la de origen: sus archivos no se copian otra vez.\n";
    Resultado r = ejecutar(tmp, {origen, origen + "/copia"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "Copiados 2 de 2 archivos (7 bytes).\n" + nota);
    r = ejecutar(tmp, {origen, origen + "/copia"});
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.errores, "Copiados 0 de 2 archivos (0 bytes). Al día: 2.\n" + nota);
    EXPECT_EQ(leerContenido(origen + "/copia/sub/b.txt"), "bb");
    EXPECT_EQ(access((origen + "/copia/copia").c_str(), F_OK), -1);

    const Resultado igual = ejecutar(tmp, {origen, origen});
    EXPECT_EQ(igual.codigo, 0);
    EXPECT_TRUE(igual.errores.starts_with("Copiados 0 de 4 archivos (0 bytes).\n"
                                          "Omitidos 4 archivos: el destino es el mismo archivo que el origen.\n"))
        << igual.errores;
}

// Without a terminal the copy runs while the search goes on: a destination
// made inside the source meanwhile (in the folder the search lists last) is
// met by the search, and its files are neither copied again nor counted.
TEST(TarveloCli, DestinoHechoDentroDelOrigenDuranteLaBusqueda)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    constexpr int carpetas = 100, porCarpeta = 20;
    for (int c = 0; c < carpetas; ++c)
        for (int i = 0; i < porCarpeta; ++i)
            tmp.escribir("origen/c" + std::to_string(c) + "/f" + std::to_string(i), "x");
    std::string ultima;
    DIR* listado = opendir(origen.c_str());
    ASSERT_NE(listado, nullptr);
    while (const dirent* entrada = readdir(listado))
        if (entrada->d_name[0] == 'c')
            ultima = entrada->d_name;
    closedir(listado);
    const Resultado r = ejecutar(tmp, {"-d", "999999999", origen, origen + "/" + ultima + "/copia"});
    const std::string total = std::to_string(carpetas * porCarpeta);
    EXPECT_EQ(r.codigo, 0) << r.errores;
    EXPECT_TRUE(r.errores.starts_with("Copiados " + total + " de " + total + " archivos")) << r.errores;
    EXPECT_EQ(access((origen + "/" + ultima + "/copia/" + ultima + "/copia").c_str(), F_OK), -1);
}

// Runs a copy that stops at the replace question (standard input a pipe
// that never answers), sends the signal there and waits for the end. With
// ignorada the program starts with the signal ignored, as under nohup, and
// its input is closed after the signal so that the question ends.
Resultado interrumpirEnLaPregunta(const CarpetaTemporal& tmp, std::vector<std::string> argumentos, int senal,
                                  bool ignorada = false)
{
    int entrada[2], errores[2];
    if (pipe(entrada) != 0 || pipe(errores) != 0)
        return {-1, {}, {}};
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(entrada[0], 0);
        dup2(open((tmp / "salida").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(errores[1], 2);
        close(entrada[1]);
        close(errores[0]);
        if (ignorada)
            signal(senal, SIG_IGN);
        ejecutarEnHijo(std::move(argumentos), false);
    }
    close(entrada[0]);
    close(errores[1]);
    std::string texto;
    char bloque[4096];
    bool senalEnviada = false;
    for (ssize_t leidos; (leidos = read(errores[0], bloque, sizeof bloque)) > 0;) {
        texto.append(bloque, static_cast<std::size_t>(leidos));
        if (!senalEnviada && texto.find("[c] cancelar: ") != std::string::npos) {
            kill(hijo, senal);
            senalEnviada = true;
            if (ignorada)
                close(std::exchange(entrada[1], -1));
        }
    }
    close(errores[0]);
    if (entrada[1] >= 0)
        close(entrada[1]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return {codigoDe(estado), {}, texto};
}

TEST_F(CopiaCliTest, UnaSenalTerminaLaCopiaLimpiamente)
{
    const struct {
        int senal, codigo;
    } casos[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    tmp.escribir("destino/a.txt", "viejo y distinto");
    for (const auto& caso : casos) {
        const Resultado r = interrumpirEnLaPregunta(tmp, {"--reemplazar", "preguntar", origen, tmp / "destino"}, caso.senal);
        EXPECT_EQ(r.codigo, caso.codigo);
        EXPECT_NE(r.errores.find("Copia cancelada: "), std::string::npos) << r.errores;
        EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo y distinto");
    }
    EXPECT_EQ(temporalesEn(tmp / "destino") + temporalesEn(tmp / "destino/sub"), 0u);
}

// nohup ignores SIGHUP, a shell's background job SIGINT: the copy goes on
// through them and ends as it would (no answer: the existing file kept).
TEST_F(CopiaCliTest, UnaSenalIgnoradaAlEmpezarSigueIgnorada)
{
    tmp.escribir("destino/a.txt", "viejo y distinto");
    for (const int senal : {SIGHUP, SIGINT, SIGTERM}) {
        const Resultado r = interrumpirEnLaPregunta(tmp, {"--reemplazar", "preguntar", origen, tmp / "destino"}, senal, true);
        EXPECT_EQ(r.codigo, 0) << r.errores;
        EXPECT_EQ(r.errores.find("Copia cancelada: "), std::string::npos) << r.errores;
        EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt"), "bb");
    }
}

} // namespace

namespace {

TEST(TarveloCli, UnaSenalDetieneElListado)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    for (int i = 0; i < 3000; ++i)
        tmp.escribir("origen/un-nombre-largo-para-llenar-la-tuberia-" + std::to_string(i), "x");
    int salida[2];
    ASSERT_EQ(pipe(salida), 0);
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(salida[1], 1);
        dup2(open((tmp / "errores").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        close(salida[0]);
        ejecutarEnHijo({origen}, false);
    }
    close(salida[1]);
    // Rows have begun to come; the rest cannot fit in the pipe, so the
    // listing is still running when the signal arrives.
    char bloque[4096];
    const ssize_t primero = read(salida[0], bloque, sizeof bloque);
    ASSERT_GT(primero, 0);
    std::string filas(bloque, static_cast<std::size_t>(primero));
    kill(hijo, SIGINT);
    for (ssize_t n; (n = read(salida[0], bloque, sizeof bloque)) > 0;)
        filas.append(bloque, static_cast<std::size_t>(n));
    close(salida[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    EXPECT_EQ(codigoDe(estado), 130);
    // Whole rows came, fewer than all, and the totals count exactly those.
    const auto cuantas = std::count(filas.begin(), filas.end(), '\n');
    EXPECT_TRUE(filas.ends_with("\t1\n"));
    EXPECT_LT(cuantas, 3000);
    EXPECT_TRUE(leerContenido(tmp / "errores").starts_with(std::to_string(cuantas) + " archivos\nTamaño total "))
        << leerContenido(tmp / "errores");
}

// Without a terminal the copy begins while the scan still runs: a signal
// stops both, the files done stay whole and the summary says so.
TEST(TarveloCli, UnaSenalDetieneLaCopiaQueAvanzaConLaBusqueda)
{
    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen"), destino = tmp.carpeta("destino");
    constexpr int archivos = 3000;
    for (int i = 0; i < archivos; ++i)
        tmp.escribir("origen/f-" + std::to_string(i), "x");
    const int aviso = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(aviso, 0);
    ASSERT_GE(inotify_add_watch(aviso, destino.c_str(), IN_CREATE), 0);
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(open((tmp / "errores").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ejecutarEnHijo({origen, destino}, false);
    }
    // The first file has its name: the copy is under way.
    alignas(inotify_event) char suceso[sizeof(inotify_event) + NAME_MAX + 1];
    ASSERT_GT(read(aviso, suceso, sizeof suceso), 0);
    kill(hijo, SIGTERM);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    close(aviso);
    EXPECT_EQ(codigoDe(estado), 143);
    EXPECT_TRUE(leerContenido(tmp / "errores").starts_with("Copia cancelada: ")) << leerContenido(tmp / "errores");
    int copiados = 0;
    for (int i = 0; i < archivos; ++i) {
        const std::string copia = destino + "/f-" + std::to_string(i);
        if (access(copia.c_str(), F_OK) == 0) {
            ++copiados;
            EXPECT_EQ(leerContenido(copia), "x") << copia;
        }
    }
    EXPECT_GT(copiados, 0);
    EXPECT_LT(copiados, archivos);
    EXPECT_EQ(temporalesEn(destino), 0u);
}

} // namespace

namespace {

// Runs a copy at a pseudo-terminal and answers each replace question with
// the next of respuestas (as typed, with its line end); returns how many
// questions were asked.
int responderEnTerminal(std::vector<std::string> argumentos, std::vector<std::string> respuestas,
                        const std::function<void()>& alPreguntar = {}, std::string* todo = nullptr)
{
    int maestro = -1;
    const pid_t hijo = forkpty(&maestro, nullptr, nullptr, nullptr);
    if (hijo == 0)
        ejecutarEnHijo(std::move(argumentos), false);
    std::string texto;
    char bloque[4096];
    int preguntas = 0;
    for (ssize_t leidos; (leidos = read(maestro, bloque, sizeof bloque)) > 0;) {
        texto.append(bloque, static_cast<std::size_t>(leidos));
        if (todo != nullptr)
            todo->append(bloque, static_cast<std::size_t>(leidos));
        for (std::size_t lugar; (lugar = texto.find("[c] cancelar: ")) != std::string::npos;) {
            texto.erase(0, lugar + 14);
            ++preguntas;
            if (alPreguntar)
                alPreguntar();
            const std::string respuesta = respuestas.empty() ? std::string("\x04") : respuestas.front();
            if (!respuestas.empty())
                respuestas.erase(respuestas.begin());
            if (write(maestro, respuesta.data(), respuesta.size()) < 0)
                return -1;
        }
    }
    close(maestro);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return codigoDe(estado) == 0 ? preguntas : -1;
}

// A folder swapped for a link to another folder while the question about a
// file of the other folder waits: its files are not read from there.
TEST_F(CopiaCliTest, CarpetaCambiadaMientrasEsperaLaPreguntaNoSeLee)
{
    tmp.escribir("ajena/b.txt", "secreto");
    for (const char* carpeta : {"uno", "dos"}) {
        tmp.escribir(std::string("origen/") + carpeta + "/b.txt", "nuevo");
        tmp.escribir(std::string("destino/") + carpeta + "/b.txt", "viejo, de otro tamaño");
    }
    std::string todo, cambiada;
    const auto cambiar = [&] {
        if (!cambiada.empty())
            return;
        cambiada = todo.find("/destino/uno/b.txt") != std::string::npos ? "dos" : "uno";
        std::filesystem::create_directory_symlink(tmp / "ajena", origen + "/otra");
        std::filesystem::remove_all(origen + "/" + cambiada);
        std::filesystem::rename(origen + "/otra", origen + "/" + cambiada);
    };
    EXPECT_EQ(responderEnTerminal({origen, tmp / "destino"}, {"t\n"}, cambiar, &todo), -1);
    EXPECT_NE(todo.find(origen + "/" + cambiada + "/b.txt: La carpeta de origen cambió durante la copia."),
              std::string::npos)
        << todo;
    EXPECT_EQ(leerContenido(tmp / ("destino/" + cambiada + "/b.txt")), "viejo, de otro tamaño");
    EXPECT_EQ(leerContenido(tmp / ("destino/" + std::string(cambiada == "uno" ? "dos" : "uno") + "/b.txt")), "nuevo");
}

// The copy's threads get a folder's files together, at most 64 of them and
// no more once 4 MiB are there; the next folder's files, or the scan's end,
// close a folder. Each case: the paths put (name and KiB) and the takes.
TEST(ColaDeRutas, DaLosArchivosDeUnaCarpetaJuntos)
{
    using Puestas = std::vector<std::pair<std::string, std::int64_t>>;
    using Tomas = std::vector<std::vector<std::string>>;
    Puestas sesenta;
    Tomas enDos(2);
    for (int i = 0; i < 70; ++i) {
        sesenta.emplace_back("/o/a/" + std::to_string(i), 1);
        enDos[i < 64 ? 0 : 1].push_back("/o/a/" + std::to_string(i));
    }
    const std::vector<std::pair<Puestas, Tomas>> casos = {
        {{{"/o/a/1", 1}, {"/o/a/2", 1}, {"/o/b/1", 1}, {"/o/a/3", 1}}, {{"/o/a/1", "/o/a/2"}, {"/o/b/1"}, {"/o/a/3"}}},
        {{{"/o/a/b/1", 1}, {"/o/a/1", 1}, {"/o/ab/1", 1}, {"/o/a/2", 1}}, {{"/o/a/b/1"}, {"/o/a/1"}, {"/o/ab/1"}, {"/o/a/2"}}},
        {{{"/o/a/g", 5 << 10}, {"/o/a/2", 1}, {"/o/a/3", 1}}, {{"/o/a/g"}, {"/o/a/2", "/o/a/3"}}},
        {{{"/o/a/1", 1}, {"/o/a/g", 5 << 10}, {"/o/a/3", 1}}, {{"/o/a/1", "/o/a/g"}, {"/o/a/3"}}},
        {{{"sin-carpeta", 1}, {"otro", 1}, {"/o/1", 1}}, {{"sin-carpeta", "otro"}, {"/o/1"}}},
        {sesenta, enDos},
    };
    for (const auto& [puestas, tomas] : casos) {
        ColaDeRutas cola;
        for (const auto& [ruta, kib] : puestas)
            cola.poner(ruta, kib << 10);
        Tomas tomadas;
        std::vector<std::string> rutas;
        // The first folder's files are closed by the next folder's without
        // waiting for the scan's end.
        if (tomas.size() > 1 && cola.tomar(rutas))
            tomadas.push_back(rutas);
        cola.terminar();
        while (cola.tomar(rutas))
            tomadas.push_back(rutas);
        EXPECT_EQ(tomadas, tomas) << puestas.front().first;
        EXPECT_EQ(cola.puestas(), puestas.size());
    }
}

TEST_F(CopiaCliTest, PreguntaEnLaTerminal)
{
    for (const char* nombre : {"c.txt", "d.txt"})
        tmp.escribir(std::string("origen/") + nombre, "nuevo");
    const auto existentes = [&] {
        for (const char* nombre : {"a.txt", "sub/b.txt", "c.txt", "d.txt"})
            tmp.escribir(std::string("destino/") + nombre, "viejo, de otro tamaño");
    };
    const auto nuevos = [&] {
        int cuantos = 0;
        for (const char* nombre : {"a.txt", "sub/b.txt", "c.txt", "d.txt"})
            cuantos += leerContenido(tmp / (std::string("destino/") + nombre)) != "viejo, de otro tamaño" ? 1 : 0;
        return cuantos;
    };
    existentes();
    // Anything else asks again; "t" answers every later question.
    EXPECT_EQ(responderEnTerminal({origen, tmp / "destino"}, {"x\n", "n\n", "t\n"}), 3);
    EXPECT_EQ(nuevos(), 3);
    existentes();
    // The end of input keeps this file and every later one.
    EXPECT_EQ(responderEnTerminal({origen, tmp / "destino"}, {"s\n"}), 2);
    EXPECT_EQ(nuevos(), 1);
}

} // namespace
