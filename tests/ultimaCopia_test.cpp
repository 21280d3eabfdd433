#include "carpetaTemporal.h"
#include "ultimaCopia.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

const system_clock::time_point inicio(nanoseconds(1'800'000'000'123'456'789));

class UltimaCopiaTest : public testing::Test {
protected:
    CarpetaTemporal tmp;
    std::string estado = tmp / "estado/tarvelo";

    std::vector<std::string> notas() const
    {
        std::vector<std::string> nombres;
        for (const auto& entrada : std::filesystem::directory_iterator(estado))
            nombres.push_back(entrada.path().filename().string());
        return nombres;
    }
};

// Nothing before the first note; then the start as it was given, for that
// pair only, and the later note replaces the earlier, leaving nothing else.
TEST_F(UltimaCopiaTest, AnotadaSeLeeDeVueltaPorPar)
{
    EXPECT_FALSE(ultimaCopiaCorrecta("/fotos", "/media/r", estado));
    ASSERT_TRUE(anotarCopiaCorrecta("/fotos", "/media/r", inicio, estado));
    EXPECT_EQ(ultimaCopiaCorrecta("/fotos", "/media/r", estado), inicio);
    EXPECT_FALSE(ultimaCopiaCorrecta("/fotos", "/media/otro", estado));
    EXPECT_FALSE(ultimaCopiaCorrecta("/media/r", "/fotos", estado));

    ASSERT_TRUE(anotarCopiaCorrecta("/fotos", "/media/r", inicio + hours(24), estado));
    EXPECT_EQ(ultimaCopiaCorrecta("/fotos", "/media/r", estado), inicio + hours(24));
    EXPECT_EQ(notas().size(), 1u);
    // The state folder is made private to the user.
    struct stat datos {};
    ASSERT_EQ(stat(estado.c_str(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 0777, 0700u);
}

// The same folders written otherwise are the same pair; a relative text is
// taken from the current folder.
TEST_F(UltimaCopiaTest, LaMismaCarpetaEscritaDeOtraForma)
{
    ASSERT_TRUE(anotarCopiaCorrecta("/home/ana/fotos", "/media/r/", inicio, estado));
    EXPECT_EQ(ultimaCopiaCorrecta("/home/ana//fotos/", "/media/./r", estado), inicio);

    const std::string antes = std::filesystem::current_path();
    std::filesystem::current_path(tmp.ruta());
    const bool anotada = anotarCopiaCorrecta("origen", "destino", inicio, estado);
    std::filesystem::current_path(antes);
    ASSERT_TRUE(anotada);
    EXPECT_EQ(ultimaCopiaCorrecta(tmp / "origen", tmp / "destino", estado), inicio);
    EXPECT_FALSE(ultimaCopiaCorrecta("origen", "destino", estado)) << "otra carpeta actual, otro par";
}

// A note that is not whole, or is another pair's under the same name, is no
// note: the copy falls back to its days.
TEST_F(UltimaCopiaTest, NotaDeOtroParOIncompletaNoCuenta)
{
    ASSERT_TRUE(anotarCopiaCorrecta("/a", "/b", inicio, estado));
    const std::string nota = estado + "/" + notas().front();
    const struct {
        const char* nombre;
        std::string contenido;
    } casos[] = {
        {"otro par", std::string("/a\0/c\0", 6) + "1800000000123456789\n"},
        {"sin fin de línea", std::string("/a\0/b\0", 6) + "1800000000123456789"},
        {"cortada", std::string("/a\0/b\0", 6)},
        {"con letras", std::string("/a\0/b\0", 6) + "18000x\n"},
        {"vacía", ""},
    };
    for (const auto& caso : casos) {
        std::ofstream(nota, std::ios::binary | std::ios::trunc) << caso.contenido;
        EXPECT_FALSE(ultimaCopiaCorrecta("/a", "/b", estado)) << caso.nombre;
    }
}

// Where the note cannot be written it says why and leaves no temporary.
TEST_F(UltimaCopiaTest, SinPoderEscribirLoDice)
{
    tmp.escribir("estado/tarvelo", "un archivo en el camino");
    errno = 0;
    EXPECT_FALSE(anotarCopiaCorrecta("/a", "/b", inicio, estado));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(anotarCopiaCorrecta("/a", "/b", inicio, ""));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp / "estado"), {}), 1);
}

// XDG_STATE_HOME when it is absolute, else below HOME.
TEST(CarpetaDeEstado, SegunXdgOHome)
{
    const auto valor = [](const char* nombre) {
        const char* actual = std::getenv(nombre);
        return actual ? std::optional<std::string>(actual) : std::nullopt;
    };
    const auto xdg = valor("XDG_STATE_HOME"), home = valor("HOME");
    setenv("HOME", "/home/ana", 1);
    setenv("XDG_STATE_HOME", "/var/estado", 1);
    EXPECT_EQ(carpetaDeEstado(), "/var/estado/tarvelo");
    setenv("XDG_STATE_HOME", "relativa", 1);
    EXPECT_EQ(carpetaDeEstado(), "/home/ana/.local/state/tarvelo");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(carpetaDeEstado(), "/home/ana/.local/state/tarvelo");
    const auto restaurar = [](const char* nombre, const std::optional<std::string>& antes) {
        antes ? setenv(nombre, antes->c_str(), 1) : unsetenv(nombre);
    };
    restaurar("XDG_STATE_HOME", xdg);
    restaurar("HOME", home);
}

} // namespace
