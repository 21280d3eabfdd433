// The copy when system calls fail in ways a real disk seldom shows: the
// calls are wrapped at link time (see tests/CMakeLists.txt) and fail on
// command.
#include "carpetaTemporal.h"
#include "copia.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fallarClose = false;
bool fallarSyncfs = false;
int llamadasSyncfs = 0;
int fallarSyncfsDesde = 0; // the call, counted from 1, from which syncfs fails
int llamadasDesdeFallo = 0;
int llamadasFsync = 0;

} // namespace

extern "C" {
int __real_close(int descriptor);
int __real_syncfs(int descriptor);
int __real_fsync(int descriptor);
int __real_fdatasync(int descriptor);

int __wrap_close(int descriptor)
{
    const int resultado = __real_close(descriptor);
    if (!fallarClose)
        return resultado;
    errno = EIO;
    return -1;
}

int __wrap_syncfs(int descriptor)
{
    ++llamadasSyncfs;
    if (fallarSyncfsDesde > 0 && ++llamadasDesdeFallo >= fallarSyncfsDesde)
        fallarSyncfs = true;
    if (!fallarSyncfs)
        return __real_syncfs(descriptor);
    errno = EIO;
    return -1;
}

int __wrap_fsync(int descriptor)
{
    ++llamadasFsync;
    return __real_fsync(descriptor);
}

int __wrap_fdatasync(int descriptor)
{
    ++llamadasFsync;
    return __real_fdatasync(descriptor);
}
}

namespace {

class FallosSistemaTest : public testing::Test {
protected:
    void TearDown() override
    {
        fallarClose = fallarSyncfs = false;
        fallarSyncfsDesde = llamadasDesdeFallo = 0;
    }

    ResumenCopia copiar(const std::vector<std::string>& rutas)
    {
        AvisosCopia avisos;
        avisos.alEmpezar = [](std::size_t, const std::string&) {};
        avisos.reemplazar = [](const ArchivoExistente&) { return Reemplazo::siATodo; };
        avisos.progreso = [](std::int64_t, std::int64_t) {};
        return copiarArchivos(rutas, tmp / "origen", tmp / "destino", avisos);
    }

    CarpetaTemporal tmp;
};

TEST_F(FallosSistemaTest, CloseQueFallaNoDejaNadaConNombreFinal)
{
    const std::string nuevo = tmp.escribir("origen/nuevo", "contenido");
    const std::string viejo = tmp.escribir("origen/viejo", "contenido nuevo");
    tmp.escribir("destino/viejo", "version anterior");
    fallarClose = true;
    const ResumenCopia r = copiar({nuevo, viejo});
    fallarClose = false;
    EXPECT_EQ(r.copiados, 0u);
    ASSERT_EQ(r.fallos.size(), 2u);
    for (const FalloCopia& fallo : r.fallos)
        EXPECT_EQ(motivoDe(fallo.error), "Error de lectura o escritura en el disco");
    EXPECT_EQ(access((tmp / "destino/nuevo").c_str(), F_OK), -1);
    EXPECT_EQ(leerContenido(tmp / "destino/viejo"), "version anterior");
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

// Neither a replacement nor a new file gets its name without its data on
// the storage.
TEST_F(FallosSistemaTest, SincroniaQueFallaNoNombraNada)
{
    std::vector<std::string> rutas;
    for (const char* nombre : {"a", "b", "c"}) {
        rutas.push_back(tmp.escribir(std::string("origen/") + nombre, "nuevo"));
        tmp.escribir(std::string("destino/") + nombre, "anterior");
    }
    rutas.push_back(tmp.escribir("origen/nuevo", "nuevo"));
    fallarSyncfs = true;
    const ResumenCopia r = copiar(rutas);
    EXPECT_EQ(r.copiados, 0u);
    ASSERT_EQ(r.fallos.size(), 4u);
    for (const FalloCopia& fallo : r.fallos)
        EXPECT_EQ(motivoDe(fallo.error), "Error de lectura o escritura en el disco");
    for (const char* nombre : {"a", "b", "c"})
        EXPECT_EQ(leerContenido(tmp / (std::string("destino/") + nombre)), "anterior");
    EXPECT_EQ(access((tmp / "destino/nuevo").c_str(), F_OK), -1);
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

// New files and replacements alike: one sync per group of 256, and one more
// for the last group's names.
TEST_F(FallosSistemaTest, SinUnaSincroniaPorArchivo)
{
    std::vector<std::string> rutas;
    for (int i = 0; i < 1100; ++i) {
        rutas.push_back(tmp.escribir("origen/f" + std::to_string(i), "nuevo"));
        if (i % 2 == 0)
            tmp.escribir("destino/f" + std::to_string(i), "anterior");
    }
    llamadasSyncfs = llamadasFsync = 0;
    const ResumenCopia r = copiar(rutas);
    EXPECT_EQ(r.copiados, 1100u);
    EXPECT_EQ(llamadasFsync, 0);
    EXPECT_EQ(llamadasSyncfs, 6);
}

// A sync that fails after the last names were given: the copy does not say
// those files are safe.
TEST_F(FallosSistemaTest, SincroniaDeLosNombresQueFallaEsUnFallo)
{
    const std::string nuevo = tmp.escribir("origen/nuevo", "contenido");
    fallarSyncfsDesde = 2;
    const ResumenCopia r = copiar({nuevo});
    EXPECT_EQ(r.copiados, 0u);
    ASSERT_EQ(r.fallos.size(), 1u);
    EXPECT_EQ(motivoDe(r.fallos[0].error), "Error de lectura o escritura en el disco");
}

} // namespace
