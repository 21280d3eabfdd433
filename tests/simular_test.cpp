// tarvelo-cli -n against the copy that follows it: for each state of the
// destination, the dry run writes nothing and tells exactly what the copy
// then does, file by file and in its summary line.
#include "carpetaTemporal.h"
#include "destinoReal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Corrida {
    int codigo;
    std::string salida, errores;
};

// tarvelo-cli without a terminal, as a scheduled run.
Corrida correr(const CarpetaTemporal& tmp, std::vector<std::string> argumentos)
{
    // Both files sit in the temporary folder and are truncated on each run, so each Corrida holds
    // only that run's output.
    const std::string salida = tmp / "salida", errores = tmp / "errores";
    const pid_t hijo = fork();
    if (hijo == 0) {
        // Standard input is /dev/null, so the program sees no terminal and cannot wait on input.
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        setenv("LC_ALL", "es_AR.UTF-8", 1);
        std::vector<char*> argv{const_cast<char*>(RUTA_TARVELO_CLI)};
        for (std::string& argumento : argumentos)
            argv.push_back(argumento.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails: the parent then reads exit code 127.
        _exit(127);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    // A child killed by a signal gives code -1, so it cannot pass for any exit status.
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, leerContenido(salida), leerContenido(errores)};
}

// Everything a tree holds, links not followed: names, kinds, modes, sizes,
// modification times, contents and link targets.
std::string huella(const std::string& raiz)
{
    // The nftw callback is a plain function and cannot capture, so a thread-local pointer hands it
    // the stream of the current call.
    static thread_local std::ostringstream* texto = nullptr;
    std::ostringstream propio;
    texto = &propio;
    nftw(
        raiz.c_str(),
        [](const char* ruta, const struct stat* datos, int, FTW*) {
            *texto << ruta << ' ' << datos->st_mode << ' ' << datos->st_size << ' ' << datos->st_mtim.tv_sec << '.'
                   << datos->st_mtim.tv_nsec;
            if (S_ISREG(datos->st_mode))
                *texto << ' ' << leerContenido(ruta);
            // readlink writes no terminator; the zeroed buffer and the size minus one keep the
            // target text terminated.
            char destino[256] = {};
            if (S_ISLNK(datos->st_mode) && readlink(ruta, destino, sizeof destino - 1) > 0)
                *texto << " -> " << destino;
            *texto << '\n';
            return 0;
        },
        16, FTW_PHYS);
    return propio.str();
}

std::string primeraLinea(const std::string& texto)
{
    // With no newline, find gives npos and the whole text is returned.
    return texto.substr(0, texto.find('\n'));
}

// The dry run's lines: path -> what and, for a failure, why.
std::map<std::string, std::pair<std::string, std::string>> lineasDe(const std::string& salida)
{
    std::map<std::string, std::pair<std::string, std::string>> lineas;
    std::istringstream entrada(salida);
    for (std::string linea; std::getline(entrada, linea);) {
        // Each line reads kind, tab, path and, for a failure, tab and reason. For example
        // "error\t/o/a.txt\tmotivo" maps "/o/a.txt" to {"error", "motivo"}.
        const std::size_t tab = linea.find('\t'), otro = linea.find('\t', tab + 1);
        const std::string ruta = linea.substr(tab + 1, otro == std::string::npos ? std::string::npos : otro - tab - 1);
        lineas[ruta] = {linea.substr(0, tab), otro == std::string::npos ? "" : linea.substr(otro + 1)};
    }
    return lineas;
}

struct CasoSimulado {
    const char* nombre;
    bool enFat; // the destination refuses names
    // Puts the destination in its state (tmp, origen, destino).
    std::function<void(const CarpetaTemporal&, const std::string&, const std::string&)> preparar;
    std::map<std::string, std::size_t> esperados; // lines of each kind
};

void PrintTo(const CasoSimulado& caso, std::ostream* salida)
{
    *salida << caso.nombre;
}

// Six files, some nested two folders deep. "a:b.txt" holds a character that the FAT case expects
// the destination to refuse.
constexpr const char* archivos[] = {"a.txt", "sub/b.txt", "sub/c.txt", "sub/hondo/d.txt", "e.txt", "a:b.txt"};
// One hour before the test starts, so the copied times stand clear of the moment of the run.
const std::int64_t hace = static_cast<std::int64_t>(time(nullptr)) - 3600;

void copiarAntes(const CarpetaTemporal& tmp, const std::string& origen, const std::string& destino)
{
    // ASSERT in a void helper ends only this helper; the test goes on, but the failure is
    // reported.
    ASSERT_EQ(correr(tmp, {"-d", "3", origen, destino}).codigo, 0);
}

class SimularTest : public testing::TestWithParam<CasoSimulado> {};

TEST_P(SimularTest, NoEscribeNadaYDiceLoQueLaCopiaHaceDespues)
{
    const CasoSimulado& caso = GetParam();
    CarpetaTemporal tmp;
    std::optional<DestinoReal> fat;
    if (caso.enFat) {
        fat.emplace(SistemaDestino::fat32, tmp.ruta());
        // Mounting a FAT32 destination may not be possible on the machine; the case is then
        // skipped, not failed.
        if (!fat->montado())
            GTEST_SKIP() << "fat32: " << fat->motivo();
    }
    const std::string origen = tmp.carpeta("origen"), raiz = fat ? fat->punto() : tmp.carpeta("destino");
    const std::string destino = raiz + "/copia";
    for (const char* nombre : archivos)
        fijarModificado(tmp.escribir(std::string("origen/") + nombre, std::string("contenido de ") + nombre),
                        {hace, 123'456'789});
    caso.preparar(tmp, origen, destino);

    // The destination's file system, and where a link in it leads.
    const auto todo = [&] { return huella(raiz) + huella(tmp / "fuera"); };
    const std::string antes = todo();
    const Corrida simulada = correr(tmp, {"-n", "-d", "3", origen, destino});
    // The dry run must leave the destination and the outside target byte-for-byte and
    // time-for-time unchanged.
    EXPECT_EQ(todo(), antes) << simulada.salida;
    const auto lineas = lineasDe(simulada.salida);
    std::map<std::string, std::size_t> cuantas;
    for (const auto& [ruta, desenlace] : lineas)
        ++cuantas[desenlace.first];
    EXPECT_EQ(cuantas, caso.esperados) << simulada.salida;
    // The map is keyed by path, so this also fails if two lines name the same file.
    ASSERT_EQ(lineas.size(), std::size(archivos)) << simulada.salida;

    // A file that does not exist gives an empty fingerprint; the checks below rely on that to tell
    // new copies from replacements.
    std::map<std::string, std::string> previo;
    for (const char* nombre : archivos)
        previo[nombre] = huella(destino + "/" + nombre);
    const Corrida real = correr(tmp, {"-d", "3", origen, destino});
    // Only the first error line and the exit code must agree between the dry run and the real
    // copy.
    EXPECT_EQ(primeraLinea(simulada.errores), primeraLinea(real.errores));
    EXPECT_EQ(simulada.codigo, real.codigo);
    for (const char* nombre : archivos) {
        const std::string ruta = origen + "/" + nombre, copia = destino + "/" + nombre;
        const auto& [que, motivo] = lineas.at(ruta);
        if (que == "error") {
            // A predicted failure must appear in the real run with the same path and reason, and
            // the copy there must be left as it was.
            EXPECT_NE(real.errores.find(ruta + ": " + motivo), std::string::npos) << real.errores;
            EXPECT_EQ(huella(copia), previo[nombre]) << nombre;
        } else if (que == "al día") {
            EXPECT_EQ(huella(copia), previo[nombre]) << nombre;
        } else {
            // "copiar" must mean nothing was there before. Any other kind that writes, such as
            // "reemplazar", must mean something was.
            EXPECT_EQ(previo[nombre].empty(), que == "copiar") << nombre << ": " << que;
            EXPECT_EQ(leerContenido(copia), leerContenido(ruta)) << nombre << ": " << que;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Estados, SimularTest, testing::Values(
    CasoSimulado{"vacio", false, [](auto&&...) {}, {{"copiar", 6}}},
    CasoSimulado{"alDia", false, copiarAntes, {{"al día", 6}}},
    CasoSimulado{"tresCambiados", false,
                 [](const CarpetaTemporal& tmp, const std::string& origen, const std::string& destino) {
                     copiarAntes(tmp, origen, destino);
                     // These three files get new contents and a time 5 s later, so three are
                     // replaced and the other three are up to date.
                     for (const char* nombre : {"a.txt", "sub/b.txt", "sub/hondo/d.txt"})
                         fijarModificado(tmp.escribir(std::string("origen/") + nombre, std::string("CONTENIDO DE ") + nombre),
                                         {hace + 5, 0});
                 },
                 {{"reemplazar", 3}, {"al día", 3}}},
    CasoSimulado{"enlaceYCarpetaEnElCamino", false,
                 [](const CarpetaTemporal& tmp, const std::string&, const std::string& destino) {
                     tmp.carpeta("fuera");
                     // A folder named like the file e.txt, and sub as a link leading outside.
                     // Together with the a.txt link, that makes five errors: a.txt, e.txt and the
                     // three files under sub. Only a:b.txt is copied.
                     tmp.carpeta("destino/copia/e.txt");
                     ASSERT_EQ(symlink((tmp / "fuera").c_str(), (destino + "/sub").c_str()), 0);
                     ASSERT_EQ(symlink((tmp / "fuera/a.txt").c_str(), (destino + "/a.txt").c_str()), 0);
                 },
                 {{"error", 5}, {"copiar", 1}}},
    CasoSimulado{"nombreRechazadoEnFat", true, [](auto&&...) {}, {{"copiar", 5}, {"error", 1}}}),
    [](const testing::TestParamInfo<CasoSimulado>& info) { return std::string(info.param.nombre); });

} // namespace
