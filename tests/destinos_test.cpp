// The copy onto the destinations people use, each a real file system
// mounted by the test: what holds on every one of them.
#include "carpetaTemporal.h"
#include "destinoReal.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Corrida {
    int codigo;
    std::string errores;
};

// tarvelo-cli without a terminal, as a scheduled run.
Corrida correr(const CarpetaTemporal& tmp, std::vector<std::string> argumentos)
{
    const std::string errores = tmp / "errores";
    const pid_t hijo = fork();
    if (hijo == 0) {
        dup2(open("/dev/null", O_RDWR), 0);
        dup2(0, 1);
        dup2(open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        setenv("LC_ALL", "es_AR.UTF-8", 1);
        std::vector<char*> argv{const_cast<char*>(RUTA_TARVELO_CLI)};
        for (std::string& argumento : argumentos)
            argv.push_back(argumento.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado), leerContenido(errores)};
}

struct CasoDestino {
    SistemaDestino sistema;
    bool copiaHoy;            // the first copy holds every file of an admitted name
    std::int64_t resolucion;  // of modification times kept, in nanoseconds
};

void PrintTo(const CasoDestino& caso, std::ostream* salida)
{
    *salida << nombreDe(caso.sistema);
}

std::int64_t modificado(const std::string& ruta)
{
    struct stat datos {};
    return stat(ruta.c_str(), &datos) == 0 ? datos.st_mtim.tv_sec * 1'000'000'000LL + datos.st_mtim.tv_nsec : -1;
}

class DestinoRealTest : public testing::TestWithParam<CasoDestino> {};

TEST_P(DestinoRealTest, PrimeraCopiaYSegundaSinCambios)
{
    const CasoDestino& caso = GetParam();
    CarpetaTemporal tmp;
    const DestinoReal destino(caso.sistema, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << nombreDe(caso.sistema) << ": " << destino.motivo();
    const std::string origen = tmp.carpeta("origen"), copia = destino.punto() + "/copia";
    std::vector<std::string> admitidos;
    for (int i = 1; i <= 8; ++i) {
        admitidos.push_back("sub/f" + std::to_string(i) + ".txt");
        fijarModificado(tmp.escribir("origen/" + admitidos.back(), "contenido " + std::to_string(i)),
                        {static_cast<std::int64_t>(time(nullptr)) - 3600, 123'456'789});
    }
    // Names FAT, exFAT and NTFS refuse, and twins that differ only in case.
    for (const char* nombre : {"a:b.txt", "what?.txt", "quote\".txt", "punto.", "blanco ", "Foto.jpg", "foto.jpg"})
        tmp.escribir(std::string("origen/") + nombre, nombre);

    const Corrida primera = correr(tmp, {"-d", "3", origen, copia});
    EXPECT_EQ(temporalesEn(copia) + temporalesEn(copia + "/sub"), 0u);
    if (!caso.copiaHoy) {
        EXPECT_EQ(primera.codigo, 1) << primera.errores; // failures, never reported as success
        return;
    }
    const auto comprobar = [&] {
        for (const std::string& nombre : admitidos) {
            EXPECT_EQ(leerContenido(copia + "/" + nombre), leerContenido(origen + "/" + nombre)) << nombre;
            const std::int64_t esperado = modificado(origen + "/" + nombre) / caso.resolucion * caso.resolucion;
            EXPECT_EQ(modificado(copia + "/" + nombre), esperado) << nombre;
        }
    };
    comprobar();
    const Corrida segunda = correr(tmp, {"-d", "3", origen, copia});
    EXPECT_TRUE(segunda.errores.starts_with("Copiados 0 de 15 archivos")) << segunda.errores;
    comprobar();
    EXPECT_EQ(temporalesEn(copia) + temporalesEn(copia + "/sub"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sistemas, DestinoRealTest, testing::Values(
    CasoDestino{SistemaDestino::fat32, false, 2'000'000'000},
    CasoDestino{SistemaDestino::exfat, true, 1'000'000'000},
    CasoDestino{SistemaDestino::ntfs, true, 100},
    CasoDestino{SistemaDestino::btrfs, true, 1},
    CasoDestino{SistemaDestino::xfs, true, 1},
    CasoDestino{SistemaDestino::ext4, true, 1}),
    [](const testing::TestParamInfo<CasoDestino>& info) { return std::string(nombreDe(info.param.sistema)); });

// The recipe of a power loss: what was synced survives it, what was only
// written is gone.
TEST(DestinoReal, ApagarPierdeLoQueNoLlegoAlDisco)
{
    CarpetaTemporal tmp;
    DestinoReal destino(SistemaDestino::ext4, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << "ext4: " << destino.motivo();
    const std::string guardado = destino.punto() + "/guardado", escrito = destino.punto() + "/escrito";
    const int archivo = open(guardado.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(archivo, "a salvo", 7), 7);
    fsync(archivo);
    close(archivo);
    const int carpeta = open(destino.punto().c_str(), O_RDONLY | O_DIRECTORY);
    fsync(carpeta);
    close(carpeta);
    tmp.escribir("montado/escrito", "se pierde");
    ASSERT_TRUE(destino.apagar());
    EXPECT_EQ(leerContenido(guardado), "a salvo");
    EXPECT_EQ(leerContenido(escrito), "");
}

} // namespace
