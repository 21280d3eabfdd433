// Copying files on real folders made for each test.
#include "carpetaTemporal.h"
#include "copia.h"
#include "copiaPosix.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {


struct stat estado(const std::string& ruta)
{
    struct stat datos {};
    EXPECT_EQ(stat(ruta.c_str(), &datos), 0) << ruta;
    return datos;
}

// Names in a folder that a copy left behind.
std::vector<std::string> temporales(const std::string& carpeta)
{
    std::vector<std::string> nombres;
    DIR* listado = opendir(carpeta.c_str());
    while (const dirent* entrada = readdir(listado))
        if (std::string(entrada->d_name).starts_with(".tarvelo-"))
            nombres.emplace_back(entrada->d_name);
    closedir(listado);
    return nombres;
}

const ProgresoCopia sinProgreso = [](std::int64_t, std::int64_t) {};

class CopiaPosixTest : public testing::Test {
protected:
    CarpetaTemporal tmp;
};

TEST_F(CopiaPosixTest, ContenidoPermisosYFechaDelOrigen)
{
    const std::string origen = tmp.escribir("origen.txt", "contenido de prueba");
    chmod(origen.c_str(), 0640);
    fijarModificado(origen, {1'600'000'000, 123456789});
    std::vector<std::pair<std::int64_t, std::int64_t>> avances;
    const ResultadoCopia r = copiarArchivoPosix(origen, tmp / "copia.txt", [&](std::int64_t total, std::int64_t hechos) {
        avances.emplace_back(total, hechos);
    });
    ASSERT_TRUE(r.correcto) << r.motivo;
    EXPECT_EQ(leerContenido(tmp / "copia.txt"), "contenido de prueba");
    const struct stat copia = estado(tmp / "copia.txt");
    EXPECT_EQ(copia.st_mode & 07777, 0640u);
    EXPECT_EQ(copia.st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(copia.st_mtim.tv_nsec, 123456789);
    ASSERT_FALSE(avances.empty());
    EXPECT_EQ(avances.back(), std::make_pair(std::int64_t{19}, std::int64_t{19}));
    EXPECT_TRUE(temporales(tmp.ruta()).empty());
}

TEST_F(CopiaPosixTest, ReemplazaYArchivoVacio)
{
    const std::string vacio = tmp.escribir("vacio", "");
    const std::string destino = tmp.escribir("destino", "contenido viejo y largo");
    std::vector<std::int64_t> totales;
    ASSERT_TRUE(copiarArchivoPosix(vacio, destino, [&](std::int64_t total, std::int64_t) { totales.push_back(total); })
                    .correcto);
    EXPECT_EQ(leerContenido(destino), "");
    EXPECT_EQ(totales, std::vector<std::int64_t>{0});
}

TEST_F(CopiaPosixTest, FallosConMotivo)
{
    const std::string origen = tmp.escribir("origen", "x");
    tmp.carpeta("ocupado/dentro");
    ASSERT_EQ(mkfifo((tmp / "tuberia").c_str(), 0644), 0);
    const struct {
        std::string origen, destino, motivo;
    } casos[] = {
        {tmp / "no-existe", tmp / "a", "No existe el archivo de origen"},
        {origen, tmp / "ocupado", "El destino es una carpeta"},
        {origen, tmp / "falta/a", "No existe la carpeta de destino"},
        {tmp / "tuberia", tmp / "b", "No es un archivo común"},
        {tmp.ruta(), tmp / "c", "No es un archivo común"},
    };
    for (const auto& caso : casos) {
        const ResultadoCopia r = copiarArchivoPosix(caso.origen, caso.destino, sinProgreso);
        EXPECT_FALSE(r.correcto) << caso.origen;
        EXPECT_EQ(r.motivo, caso.motivo);
    }
    EXPECT_TRUE(estado(tmp / "ocupado/dentro").st_mode & S_IFDIR);
    EXPECT_TRUE(temporales(tmp.ruta()).empty());
}

TEST_F(CopiaPosixTest, SobreSiMismoNoTrunca)
{
    const std::string archivo = tmp.escribir("dato", "no se pierde");
    EXPECT_TRUE(copiarArchivoPosix(archivo, archivo, sinProgreso).correcto);
    EXPECT_TRUE(copiarArchivoPosix(archivo, tmp.ruta() + "//dato", sinProgreso).correcto);
    EXPECT_EQ(leerContenido(archivo), "no se pierde");
}

TEST_F(CopiaPosixTest, ArchivoDispersoDeMasDeCuatroGiBEntero)
{
    const std::string origen = tmp.escribir("disperso.img", "inicio");
    ASSERT_EQ(truncate(origen.c_str(), 5'000'000'000), 0);
    {
        const int archivo = open(origen.c_str(), O_WRONLY);
        ASSERT_EQ(pwrite(archivo, "fin", 3, 4'999'999'997), 3);
        close(archivo);
    }
    ASSERT_TRUE(copiarArchivoPosix(origen, tmp / "copia.img", sinProgreso).correcto);
    const struct stat copia = estado(tmp / "copia.img");
    EXPECT_EQ(copia.st_size, 5'000'000'000);
    const int archivo = open((tmp / "copia.img").c_str(), O_RDONLY);
    char inicio[6] = {}, fin[3] = {};
    EXPECT_EQ(pread(archivo, inicio, 6, 0), 6);
    EXPECT_EQ(pread(archivo, fin, 3, 4'999'999'997), 3);
    close(archivo);
    EXPECT_EQ(std::string(inicio, 6), "inicio");
    EXPECT_EQ(std::string(fin, 3), "fin");
}

TEST_F(CopiaPosixTest, EscrituraQueFallaAMitadDejaElArchivoViejo)
{
    const std::string origen = tmp.escribir("grande", std::string(3 << 20, 'n'));
    const std::string destino = tmp.escribir("destino", "version anterior");
    // In a child limited to 1 MiB per file, the copy's writes fail midway.
    const pid_t hijo = fork();
    if (hijo == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limite);
        const ResultadoCopia r = copiarArchivoPosix(origen, destino, sinProgreso);
        _exit(!r.correcto && r.motivo == "El archivo es demasiado grande para el destino" ? 0 : 1);
    }
    int salida = -1;
    waitpid(hijo, &salida, 0);
    EXPECT_TRUE(WIFEXITED(salida) && WEXITSTATUS(salida) == 0);
    EXPECT_EQ(leerContenido(destino), "version anterior");
    EXPECT_TRUE(temporales(tmp.ruta()).empty());
}

TEST_F(CopiaPosixTest, NombresRarosByteABYte)
{
    for (const std::string& nombre : {std::string("no-utf8-\xff\xfe"), std::string("con\nsalto"), std::string("ñandú")}) {
        const std::string origen = tmp.escribir(nombre, nombre);
        ASSERT_TRUE(copiarArchivoPosix(origen, tmp / ("copia-" + nombre), sinProgreso).correcto) << nombre;
        EXPECT_EQ(leerContenido(tmp / ("copia-" + nombre)), nombre);
    }
}

class CopiarArchivosTest : public testing::Test {
protected:
    ResumenCopia copiar(const std::vector<std::string>& rutas, const std::string& origen, const std::string& destino)
    {
        AvisosCopia avisos;
        avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { empezados.emplace_back(indice, ruta); };
        avisos.reemplazar = [&](const std::string& ruta) {
            preguntas.push_back(ruta);
            return reemplazar;
        };
        avisos.progreso = [](std::int64_t, std::int64_t) {};
        return copiarArchivos(sistemaArchivosPosix(), rutas, origen, destino, avisos);
    }

    CarpetaTemporal tmp;
    bool reemplazar = true;
    std::vector<std::pair<std::size_t, std::string>> empezados;
    std::vector<std::string> preguntas;
};

TEST_F(CopiarArchivosTest, MismaEstructuraYCarpetasCreadas)
{
    const std::string a = tmp.escribir("origen/a.txt", "a");
    const std::string b = tmp.escribir("origen/sub/hondo/b.txt", "b");
    const ResumenCopia r = copiar({a, b}, tmp / "origen", tmp / "copias/de/hoy");
    EXPECT_EQ(r.copiados, 2u);
    EXPECT_EQ(r.bytesCopiados, 2);
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(leerContenido(tmp / "copias/de/hoy/a.txt"), "a");
    EXPECT_EQ(leerContenido(tmp / "copias/de/hoy/sub/hondo/b.txt"), "b");
    EXPECT_EQ(empezados, (std::vector<std::pair<std::size_t, std::string>>{{0, a}, {1, b}}));
    EXPECT_TRUE(preguntas.empty());
}

TEST_F(CopiarArchivosTest, ExistentePreguntaYNoLoConserva)
{
    const std::string a = tmp.escribir("origen/a.txt", "nuevo");
    tmp.escribir("destino/a.txt", "viejo");
    reemplazar = false;
    ResumenCopia r = copiar({a}, tmp / "origen", tmp / "destino");
    EXPECT_EQ(preguntas, std::vector<std::string>{tmp / "destino/a.txt"});
    EXPECT_EQ(r.omitidos, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo");
    reemplazar = true;
    r = copiar({a}, tmp / "origen", tmp / "destino");
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo");
}

TEST_F(CopiarArchivosTest, DestinoIgualAlOrigenNoTruncaNiPregunta)
{
    const std::string a = tmp.escribir("origen/a.txt", "intacto");
    const ResumenCopia r = copiar({a}, tmp / "origen", tmp / "origen");
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(leerContenido(a), "intacto");
}

TEST_F(CopiarArchivosTest, DestinoDentroDelOrigen)
{
    const std::string a = tmp.escribir("origen/a.txt", "a");
    const std::string b = tmp.escribir("origen/sub/b.txt", "b");
    const ResumenCopia r = copiar({a, b}, tmp / "origen", tmp / "origen/copia");
    EXPECT_EQ(r.copiados, 2u);
    EXPECT_EQ(leerContenido(tmp / "origen/copia/sub/b.txt"), "b");
}

TEST_F(CopiarArchivosTest, OrigenBorradoYDestinoOcupadoPorUnaCarpeta)
{
    const std::string a = tmp.escribir("origen/a.txt", "a");
    const std::string b = tmp.escribir("origen/b.txt", "b");
    const std::string c = tmp.escribir("origen/c.txt", "c");
    unlink(a.c_str());
    tmp.carpeta("destino/b.txt");
    const ResumenCopia r = copiar({a, b, c}, tmp / "origen", tmp / "destino");
    EXPECT_TRUE(preguntas.empty()); // a folder of that name does not count as an existing file
    EXPECT_EQ(r.copiados, 1u);
    ASSERT_EQ(r.fallos.size(), 2u);
    EXPECT_EQ(r.fallos[0].ruta, a);
    EXPECT_EQ(r.fallos[0].motivo, "No existe el archivo de origen");
    EXPECT_EQ(r.fallos[1].ruta, b);
    EXPECT_EQ(r.fallos[1].motivo, "El destino es una carpeta");
}

TEST(TextoDeFallos, VeinteLineasYPuntosSuspensivos)
{
    ResumenCopia r;
    for (int i = 0; i < 25; ++i)
        r.fallos.push_back({"/d/" + std::to_string(i), "Permiso denegado"});
    const std::string texto = textoDeFallos(r, 40);
    EXPECT_TRUE(texto.starts_with("Copia de archivos finalizada con errores: 25 de 40 archivos no se pudieron copiar.\n"
                                  "/d/0: Permiso denegado\n"));
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 21);
    EXPECT_TRUE(texto.ends_with("/d/19: Permiso denegado\n..."));
    r.fallos.resize(1);
    EXPECT_EQ(textoDeFallos(r, 1),
              "Copia de archivos finalizada con errores: 1 de 1 archivos no se pudieron copiar.\n/d/0: Permiso denegado");
}

} // namespace
