// The scan on real folders made for each test.
#include "busqueda.h"
#include "carpetaTemporal.h"
#include "regionales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t dia = 86400;

class BusquedaPosixTest : public testing::Test {
protected:
    void SetUp() override { archivosRevisados = 0; }

    std::vector<FilaResultado> buscar(std::int64_t dias, int indiceTipoFecha = 0)
    {
        std::vector<FilaResultado> filas;
        const ConfiguracionRegional regional = regionalEspanolArgentina();
        const ContextoBusqueda contexto{
            sistemaArchivosPosix(), regional, [=] { return indiceTipoFecha; }, instanteActual,
            [&](FilaResultado&& fila) { filas.push_back(std::move(fila)); }, [] {},
        };
        EXPECT_TRUE(buscarArchivos(contexto, tmp.ruta(), dias));
        return filas;
    }

    std::vector<std::string> rutasOrdenadas(std::int64_t dias, int indiceTipoFecha = 0)
    {
        std::vector<std::string> rutas;
        for (const FilaResultado& fila : buscar(dias, indiceTipoFecha))
            rutas.push_back(fila.ruta);
        std::sort(rutas.begin(), rutas.end());
        return rutas;
    }

    Instante haceDias(std::int64_t dias) const
    {
        return {instanteActual().segundos - dias * dia, 0};
    }

    CarpetaTemporal tmp;
};

TEST_F(BusquedaPosixTest, OcultosFifosYEnlacesRotos)
{
    tmp.escribir("visible.txt");
    tmp.escribir(".oculto");
    tmp.escribir("sub/.config/ajustes");
    ASSERT_EQ(mkfifo((tmp / "tuberia").c_str(), 0644), 0);
    ASSERT_EQ(symlink("no-existe", (tmp / "roto").c_str()), 0);

    // The link that leads nowhere is counted but gives no row.
    EXPECT_EQ(contarArchivos(sistemaArchivosPosix(), tmp.ruta()), 5);
    EXPECT_EQ(rutasOrdenadas(7), (std::vector<std::string>{tmp / ".oculto", tmp / "sub/.config/ajustes",
                                                           tmp / "tuberia", tmp / "visible.txt"}));
    EXPECT_EQ(archivosRevisados, 5);
}

TEST_F(BusquedaPosixTest, EnlacesQueFormanCiclosTerminan)
{
    tmp.escribir("a/b/f");
    tmp.escribir("otra/g");
    ASSERT_EQ(symlink("..", (tmp / "a/b/arriba").c_str()), 0);
    ASSERT_EQ(symlink(tmp.ruta().c_str(), (tmp / "a/b/raiz").c_str()), 0);
    ASSERT_EQ(symlink("../../otra", (tmp / "a/b/a-otra").c_str()), 0);

    // A link to a folder that is not on the current path is followed.
    EXPECT_EQ(contarArchivos(sistemaArchivosPosix(), tmp.ruta()), 3);
    EXPECT_EQ(rutasOrdenadas(7), (std::vector<std::string>{tmp / "a/b/a-otra/g", tmp / "a/b/f", tmp / "otra/g"}));
}

TEST_F(BusquedaPosixTest, NombreQueNoEsUtf8SeConservaByteABYte)
{
    const std::string nombre = "dato\xff\xfe.bin";
    tmp.escribir(nombre, "contenido");
    const auto filas = buscar(7);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].ruta, tmp / nombre);
    const int archivo = open(filas[0].ruta.c_str(), O_RDONLY);
    EXPECT_GE(archivo, 0);
    close(archivo);
}

TEST_F(BusquedaPosixTest, ArchivoDeMasDeCuatroGiB)
{
    const std::string ruta = tmp.escribir("disperso.img", "");
    ASSERT_EQ(truncate(ruta.c_str(), 5'000'000'000), 0);
    const auto filas = buscar(7);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].bytes, "5000000000");
    EXPECT_EQ(filas[0].tamano, "4,66 GB");
}

TEST_F(BusquedaPosixTest, ModificadosYSoloCreados)
{
    // Copied in today (new creation stamp), last written a year ago.
    const std::string viejo = tmp.escribir("copiado-hoy.txt");
    fijarModificado(viejo, haceDias(365));
    fijarModificado(tmp.escribir("semana.txt"), haceDias(6));
    fijarModificado(tmp.escribir("ocho-dias.txt"), haceDias(8));

    EXPECT_EQ(rutasOrdenadas(7), (std::vector<std::string>{tmp / "semana.txt"}));
    EXPECT_EQ(rutasOrdenadas(7, indiceSoloCreados),
              (std::vector<std::string>{tmp / "copiado-hoy.txt", tmp / "ocho-dias.txt", tmp / "semana.txt"}));
    EXPECT_EQ(rutasOrdenadas(8).size(), 2u);
}

TEST_F(BusquedaPosixTest, CarpetaQueNoExiste)
{
    EXPECT_EQ(contarArchivos(sistemaArchivosPosix(), tmp / "no-existe"), 0);
    EXPECT_FALSE(sistemaArchivosPosix().existeCarpeta(tmp / "no-existe"));
    EXPECT_FALSE(sistemaArchivosPosix().existeCarpeta(tmp.escribir("archivo")));
    EXPECT_FALSE(sistemaArchivosPosix().examinar(tmp / "archivo")->esCarpeta);
}

} // namespace
