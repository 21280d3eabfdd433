/*
 * Tests the file search and file count over a fake file system with a fixed clock and the UTC time
 * zone. Each test builds a tree of fake folders, files, links and broken entries. It then runs
 * buscarArchivos or buscarArchivosDesde through a ContextoBusqueda whose callbacks record rows,
 * yields, warnings and excluded folders in the fixture. The checks cover the whole-day age rule,
 * the since-an-instant rule, the stamp chosen per file, path joining, links and loops, exclusion
 * patterns, kernel file systems and error warnings. Most tests also check that contarArchivos, or
 * the shared archivosRevisados counter, matches what the search went through.
 */
#include "busqueda.h"
#include "sistemaFalso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Seconds in one day, used to build ages such as 7 * dia + 23 * 3600.
constexpr std::int64_t dia = 86400;
// The fixed "now" that every context's clock returns, so ages do not depend on when the test runs.
constexpr Instante ahora{1'800'000'000, 0};

// Returns the instant that many seconds before ahora, with zero nanoseconds; a negative argument
// gives an instant in the future.
Instante haceSegundos(std::int64_t segundos)
{
    return {ahora.segundos - segundos, 0};
}

// A search over the fake tree (in UTC), with a fixed clock, and the rows and
// yields recorded.
class BusquedaTest : public testing::Test {
protected:
    // Forces UTC so that converting stamps to local date fields gives fixed values. It also resets
    // the shared counter that the search increments, so each test sees only its own files.
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        archivosRevisados = 0;
    }

    // Searches by age in days; no start instant is given, so the days rule applies.
    bool buscar(const std::string& carpeta, std::int64_t dias) { return buscarCon(carpeta, dias, std::nullopt); }
    // Searches from an instant; the days argument passed on is 0 and is not used on this path.
    bool buscarDesde(const std::string& carpeta, Instante desde) { return buscarCon(carpeta, 0, desde); }

    bool buscarCon(const std::string& carpeta, std::int64_t dias, std::optional<Instante> desde)
    {
        // The fields are positional: the fake system, the date-type selector, the clock, the row
        // sink, the yield hook, the warning sink, the excluded folder identity and the exclusion
        // reporter. Lambdas that capture this read the fixture's members at call time, so a test
        // may change indiceTipoFecha or excluida before searching.
        const ContextoBusqueda contexto{
            sistema,
            [this] { return indiceTipoFecha(); },
            [] { return ahora; },
            [this](FilaResultado&& fila) { filas.push_back(std::move(fila)); },
            [this] { ++cesiones; },
            [this](const std::string& ruta, const std::string& motivo, bool esCarpeta) {
                // Gives each warning the form "carpeta RUTA: MOTIVO" or "archivo RUTA: MOTIVO", so
                // tests can compare whole lists of strings.
                avisos.push_back((esCarpeta ? "carpeta " : "archivo ") + ruta + ": " + motivo);
            },
            excluida,
            [this](const std::string& ruta) { excluidas.push_back(ruta); },
        };
        // The search's return value is passed back: it is false when the source folder itself
        // cannot be listed.
        return desde ? buscarArchivosDesde(contexto, carpeta, *desde) : buscarArchivos(contexto, carpeta, dias);
    }

    // The row paths in the order the search emitted them; tests compare this order exactly.
    std::vector<std::string> rutas() const
    {
        std::vector<std::string> resultado;
        for (const FilaResultado& fila : filas)
            resultado.push_back(fila.ruta);
        return resultado;
    }

    SistemaFalso sistema;
    // Index 0 makes the search use the modification stamp; indiceSoloCreados makes it use the
    // creation stamp, as DesdeUnInstante shows.
    std::function<int()> indiceTipoFecha = [] { return 0; };
    // When set, a folder with this identity is skipped and reported through excluidas.
    std::optional<Identidad> excluida;
    std::vector<FilaResultado> filas;
    std::vector<std::string> avisos; // "carpeta RUTA: MOTIVO" or "archivo RUTA: MOTIVO"
    std::vector<std::string> excluidas;
    // Counts calls to the yield hook.
    int cesiones = 0;
};

TEST_F(BusquedaTest, CarpetaVacia)
{
    sistema.raiz("/datos");
    EXPECT_EQ(contarArchivos(sistema, "/datos"), 0);
    EXPECT_TRUE(buscar("/datos", 7));
    EXPECT_TRUE(filas.empty());
    // The yield runs once per listing entry, so an empty folder still gives two: one for "." and
    // one for "..".
    EXPECT_EQ(cesiones, 2); // after "." and ".." too
}

TEST_F(BusquedaTest, CarpetaQueNoSePuedeListar)
{
    sistema.raiz("/datos")->listable = false;
    // A source that cannot be listed counts as zero files, and the search returns false for it as
    // it does for a path that does not exist.
    EXPECT_EQ(contarArchivos(sistema, "/datos"), 0);
    EXPECT_FALSE(buscar("/datos", 7));
    EXPECT_FALSE(buscar("/no-existe", 7));
    EXPECT_TRUE(filas.empty());
}

TEST_F(BusquedaTest, SubcarpetaQueNoSePuedeListarNoDetieneALasDemas)
{
    auto raiz = sistema.raiz("/datos");
    NodoFalso& cerrada = raiz->agregarCarpeta("cerrada");
    cerrada.agregarArchivo("oculto.txt", 1, ahora, ahora);
    cerrada.listable = false;
    raiz->agregarCarpeta("abierta").agregarArchivo("a.txt", 1, ahora, ahora);
    raiz->agregarArchivo("b.txt", 1, ahora, ahora);

    // The closed folder's file is neither counted nor listed, and the other folders are still
    // walked.
    EXPECT_EQ(contarArchivos(sistema, "/datos"), 2);
    EXPECT_TRUE(buscar("/datos", 7));
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/datos/abierta/a.txt", "/datos/b.txt"}));
}

TEST_F(BusquedaTest, SoloSubcarpetasSumanSusArchivosYNoSonFilas)
{
    auto raiz = sistema.raiz("/datos");
    NodoFalso& uno = raiz->agregarCarpeta("uno");
    uno.agregarArchivo("x", 1, ahora, ahora);
    uno.agregarCarpeta("dos").agregarArchivo("y", 1, ahora, ahora);
    raiz->agregarCarpeta("vacia");

    // Folders are not rows and not counted. An empty folder adds nothing, and a file two levels
    // down counts like any other.
    EXPECT_EQ(contarArchivos(sistema, "/datos"), 2);
    buscar("/datos", 7);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/datos/uno/x", "/datos/uno/dos/y"}));
    EXPECT_EQ(archivosRevisados, 2);
}

TEST_F(BusquedaTest, ReglaDeAntiguedad)
{
    auto raiz = sistema.raiz("/d");
    const struct {
        const char* nombre;
        // The search truncates age to whole days and compares the absolute age with the limit.
        // With 7 days, 7 days 23 hours passes, 8 days fails, and the same holds for stamps in the
        // future.
        std::int64_t edad; // seconds before now; negative is in the future
        bool coincide;
    } casos[] = {
        {"ahora", 0, true},
        {"siete-dias-23-horas", 7 * dia + 23 * 3600, true},
        {"ocho-dias", 8 * dia, false},
        {"un-anio", 365 * dia, false},
        {"futuro-siete-dias-23-horas", -(7 * dia + 23 * 3600), true},
        {"futuro-ocho-dias", -8 * dia, false},
    };
    // The modification and creation stamps are the same, so the result does not depend on which
    // one is selected.
    for (const auto& caso : casos)
        raiz->agregarArchivo(caso.nombre, 10, haceSegundos(caso.edad), haceSegundos(caso.edad));
    // Seven days and half a second: truncated to seven.
    raiz->agregarArchivo("siete-dias-medio-segundo", 10, {ahora.segundos - 7 * dia - 1, 500'000'000}, ahora);

    buscar("/d", 7);
    std::vector<std::string> esperadas;
    for (const auto& caso : casos)
        if (caso.coincide)
            esperadas.push_back(std::string("/d/") + caso.nombre);
    // This case ends up 7 days and 0.5 s old, which truncates to 7 days and so matches.
    esperadas.push_back("/d/siete-dias-medio-segundo");
    EXPECT_EQ(rutas(), esperadas);
    // Six cases plus the half-second file: every file is examined, matched or not.
    EXPECT_EQ(archivosRevisados, 7);
}

// Since an instant: the stamps from it on, to the nanosecond, the future
// too, whatever the days; the creation stamp when asked.
TEST_F(BusquedaTest, DesdeUnInstante)
{
    auto raiz = sistema.raiz("/d");
    // Comparisons go down to the nanosecond: 500 ns into the second is the boundary.
    const Instante desde{ahora.segundos - 9 * dia, 500};
    raiz->agregarArchivo("justo", 1, desde, ahora);
    raiz->agregarArchivo("un-nanosegundo-antes", 1, {desde.segundos, 499}, ahora);
    raiz->agregarArchivo("creado-antes", 1, ahora, haceSegundos(30 * dia));
    raiz->agregarArchivo("futuro", 1, haceSegundos(-30 * dia), ahora);
    EXPECT_TRUE(buscarDesde("/d", desde));
    // With index 0 only the modification stamp counts. "un-nanosegundo-antes" is one nanosecond
    // early and is dropped, even though it was created at ahora. "creado-antes" passes on its
    // recent modification, and "futuro" passes without any day limit.
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/justo", "/d/creado-antes", "/d/futuro"}));

    filas.clear();
    indiceTipoFecha = [] { return indiceSoloCreados; };
    buscarDesde("/d", desde);
    // With the creation stamp, "creado-antes" (created 30 days ago, before desde) drops out. The
    // other three were created at ahora.
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/justo", "/d/un-nanosegundo-antes", "/d/futuro"}));
}

TEST_F(BusquedaTest, FilaConSuRutaBytesYSellosLocales)
{
    // The third argument is the modification stamp and the fourth the creation stamp. A size above
    // 32 bits must come through unchanged.
    sistema.raiz("/d")->agregarArchivo("grande.iso", 5'000'000'000, {1'799'990'000, 250'000'000},
                                       {1'799'000'000, 0});
    buscar("/d", 30);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].ruta, "/d/grande.iso");
    EXPECT_EQ(filas[0].bytes, 5'000'000'000);
    // The local fields come from the stamp in UTC; 250'000'000 nanoseconds show up as 250 in the
    // last field.
    EXPECT_EQ(filas[0].modificado, fechaHoraDeCampos({2027, 1, 15, 5, 13, 20, 250}));
    EXPECT_EQ(filas[0].creado, fechaHoraDeCampos({2027, 1, 3, 18, 13, 20, 0}));
}

TEST_F(BusquedaTest, TipoDeFechaSeLeeEnCadaArchivo)
{
    auto raiz = sistema.raiz("/d");
    // Each file is recent by one stamp only.
    raiz->agregarArchivo("nuevo-por-modificacion", 1, ahora, haceSegundos(400 * dia));
    raiz->agregarArchivo("nuevo-por-creacion", 1, haceSegundos(400 * dia), ahora);
    raiz->agregarArchivo("nuevo-por-creacion-2", 1, haceSegundos(400 * dia), ahora);
    int lecturas = 0;
    // The selector changes to "Solo creados" after the first file was examined.
    indiceTipoFecha = [&] { return lecturas++ == 0 ? 0 : indiceSoloCreados; };
    buscar("/d", 7);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/nuevo-por-modificacion", "/d/nuevo-por-creacion",
                                                 "/d/nuevo-por-creacion-2"}));
    // Three files, three reads: none is cached between files.
    EXPECT_EQ(lecturas, 3);
}

TEST_F(BusquedaTest, FechaSinConversionSeSaltaPeroSeCuenta)
{
    auto raiz = sistema.raiz("/d");
    // A stamp the date conversion cannot represent; the later test shows the warning "fuera del
    // intervalo admitido".
    const Instante anio10000{253402300800 + dia, 0};
    raiz->agregarArchivo("modificado-en-10000", 1, anio10000, ahora);
    raiz->agregarArchivo("creado-en-10000", 1, ahora, anio10000); // the unselected stamp fails
    raiz->agregarArchivo("bien", 1, ahora, ahora);
    raiz->agregarRoto("enlace-roto");
    // The huge day limit keeps the age rule from rejecting the files. Both stamps are converted
    // for a row, so a failure in either one skips the file.
    buscar("/d", 999999999);
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/bien"}));
    // Skipped files and the broken link still count as examined, and contarArchivos agrees on 4.
    EXPECT_EQ(archivosRevisados, 4);
    EXPECT_EQ(contarArchivos(sistema, "/d"), 4);
}

TEST_F(BusquedaTest, RaizDaSeparadorDoble)
{
    auto raiz = sistema.raiz("/");
    raiz->agregarCarpeta("sub").agregarArchivo("f.txt", 1, ahora, ahora);
    buscar("/", 7);
    // Child paths are joined as parent + "/" + name, so the root "/" gives a double slash.
    EXPECT_EQ(rutas(), (std::vector<std::string>{"//sub/f.txt"}));
}

TEST_F(BusquedaTest, EnlacesQueVuelvenAtrasNoSeRecorrenDeNuevo)
{
    auto raiz = sistema.raiz("/d");
    NodoFalso& sub = raiz->agregarCarpeta("sub");
    sub.agregarArchivo("f", 1, ahora, ahora);
    sub.agregarEnlace("a-la-raiz", raiz);
    sub.agregarEnlace("otra-vez-a-la-raiz", raiz);
    // A second name for a folder walked before is not walked again either.
    raiz->agregarEnlace("sub-otra-vez", raiz->hijos[0].second);

    EXPECT_EQ(contarArchivos(sistema, "/d"), 1);
    EXPECT_TRUE(buscar("/d", 7));
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/sub/f"}));

    // Nor is the folder itself when the listing names a link to it first.
    std::swap(raiz->hijos[0], raiz->hijos[1]);
    filas.clear();
    EXPECT_EQ(contarArchivos(sistema, "/d"), 1);
    EXPECT_TRUE(buscar("/d", 7));
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/sub/f"}));
}

// A folder of the source is listed at its own path, whether a link to it
// comes before or after it in the listing and sorts before or after it; a
// folder outside is listed once, at the first of its links in path order,
// links of the source before links met through them; loops end.
TEST_F(BusquedaTest, CadaCarpetaEnSuRutaYLasDeFueraEnElPrimerEnlace)
{
    const struct {
        const char* real;
        const char* enlace;
        bool enlacePrimero;
    } casos[] = {
        {"z-real", "a-atajo", true},
        {"z-real", "a-atajo", false},
        {"a-real", "z-atajo", true},
        {"a-real", "z-atajo", false},
    };
    for (const auto& caso : casos) {
        SistemaFalso falso;
        // Three separate roots: "/fuera" and "/otra" are outside the source, and links between
        // them and back to "/d" make loops.
        auto raiz = falso.raiz("/d");
        auto fuera = falso.raiz("/fuera");
        auto otra = falso.raiz("/otra");
        fuera->agregarArchivo("g", 1, ahora, ahora);
        otra->agregarArchivo("h", 1, ahora, ahora);
        fuera->agregarEnlace("otra", otra);
        fuera->agregarEnlace("vuelta", raiz);
        fuera->agregarEnlace("yo", fuera);
        raiz->agregarEnlace("m-fuera", fuera);
        raiz->agregarEnlace("z-otra", otra);
        NodoFalso& real = raiz->agregarCarpeta(caso.real);
        real.agregarArchivo("f", 1, ahora, ahora);
        real.agregarEnlace("arriba", raiz);
        raiz->agregarEnlace("c-fuera", fuera);
        // hijos[2] is the real folder. The new link goes at index 4, and the optional swap moves
        // it ahead of the real folder.
        raiz->agregarEnlace(caso.enlace, raiz->hijos[2].second);
        if (caso.enlacePrimero)
            std::swap(raiz->hijos[2], raiz->hijos[4]);

        std::vector<std::string> vistas;
        // Only the first five fields are given; the rest keep their defaults.
        const ContextoBusqueda contexto{
            falso,   [] { return 0; },
            [] { return ahora; },
            [&vistas](FilaResultado&& fila) { vistas.push_back(fila.ruta); },
            [] {},
        };
        EXPECT_TRUE(buscarArchivos(contexto, "/d", 7));
        const std::string propia = std::string("/d/") + caso.real + "/f";
        // "/fuera" is listed under "c-fuera" because it sorts before "m-fuera". "/otra" is listed
        // under "/d/z-otra", a link of the source, and not through "/fuera/otra".
        EXPECT_EQ(vistas, (std::vector<std::string>{propia, "/d/c-fuera/g", "/d/z-otra/h"}))
            << caso.real << " " << caso.enlace << " " << caso.enlacePrimero;
        EXPECT_EQ(contarArchivos(falso, "/d"), 3);
    }
}

// Patterns on names and on paths below the source, folder-only ones, a
// folder named like a file pattern: what the search lists and the count counts.
TEST_F(BusquedaTest, LosPatronesDejanFueraArchivosYCarpetas)
{
    auto raiz = sistema.raiz("/d");
    for (const char* nombre : {"a.txt", "b.tmp", "build"})
        raiz->agregarArchivo(nombre, 1, ahora, ahora);
    raiz->agregarCarpeta("cache").agregarArchivo("x", 1, ahora, ahora);
    raiz->agregarCarpeta(".git").agregarArchivo("config", 1, ahora, ahora);
    NodoFalso& src = raiz->agregarCarpeta("src");
    src.agregarArchivo("main.c", 1, ahora, ahora);
    src.agregarArchivo(".git", 1, ahora, ahora); // a file, as a submodule has
    src.agregarCarpeta("build").agregarArchivo("out.o", 1, ahora, ahora);
    NodoFalso& sub = src.agregarCarpeta("sub");
    sub.agregarArchivo("cache", 1, ahora, ahora);
    sub.agregarCarpeta("viejo.tmp").agregarArchivo("f", 1, ahora, ahora);
    // src.hijos[2] is src/build. The link is walked only when src/build itself was left out at its
    // own path.
    raiz->agregarEnlace("atajo", src.hijos[2].second); // a link to src/build

    const std::vector<std::string> todas{"/d/a.txt",      "/d/b.tmp",         "/d/build",
                                         "/d/cache/x",    "/d/.git/config",   "/d/src/main.c",
                                         "/d/src/.git",   "/d/src/build/out.o", "/d/src/sub/cache",
                                         "/d/src/sub/viejo.tmp/f"};
    // A folder left out at its own path is listed at a link's path, as
    // patterns are matched against the path an entry is listed at.
    const auto sin = [&todas](std::vector<std::string> fuera, bool porElEnlace = false) {
        std::vector<std::string> quedan;
        for (const std::string& ruta : todas)
            if (std::find(fuera.begin(), fuera.end(), ruta) == fuera.end())
                quedan.push_back(ruta);
        // Adds the path at which src/build's file appears when only its own path is excluded.
        if (porElEnlace)
            quedan.push_back("/d/atajo/out.o");
        return quedan;
    };
    const struct {
        std::vector<std::string> patrones;
        std::vector<std::string> esperadas;
    } casos[] = {
        {{}, todas},
        {{"*.tmp"}, sin({"/d/b.tmp", "/d/src/sub/viejo.tmp/f"})},
        {{"cache/"}, sin({"/d/cache/x"})},
        {{"cache"}, sin({"/d/cache/x", "/d/src/sub/cache"})},
        {{".git/"}, sin({"/d/.git/config"})},
        {{".git"}, sin({"/d/.git/config", "/d/src/.git"})},
        {{"src/build"}, sin({"/d/src/build/out.o"}, true)},
        {{"*/build/"}, sin({"/d/src/build/out.o"}, true)},
        {{"build"}, sin({"/d/build", "/d/src/build/out.o"}, true)},
        {{"*.o"}, sin({"/d/src/build/out.o"})},
        {{"src/*/cache"}, sin({"/d/src/sub/cache"})},
        {{"src*cache"}, todas}, // "*" stops at "/"
        {{"src/sub/"}, sin({"/d/src/sub/cache", "/d/src/sub/viejo.tmp/f"})},
        {{"[ab].*", "src/*/*.o"}, sin({"/d/a.txt", "/d/b.tmp", "/d/src/build/out.o"})},
        {{"atajo"}, todas}, // only a link's path; src/build keeps its own
    };
    for (const auto& caso : casos) {
        ContextoBusqueda contexto{
            sistema, [] { return 0; }, [] { return ahora; },
            [this](FilaResultado&& fila) { filas.push_back(std::move(fila)); }, [] {},
        };
        // The same Exclusiones object is passed to contarArchivos, so the count must equal the
        // number of rows for each pattern set.
        contexto.exclusiones = Exclusiones(caso.patrones);
        filas.clear();
        EXPECT_TRUE(buscarArchivos(contexto, "/d", 7));
        EXPECT_EQ(rutas(), caso.esperadas) << testing::PrintToString(caso.patrones);
        EXPECT_EQ(contarArchivos(sistema, "/d", std::nullopt, {}, {}, contexto.exclusiones),
                  static_cast<std::int32_t>(caso.esperadas.size()))
            << testing::PrintToString(caso.patrones);
    }
}

TEST_F(BusquedaTest, LoQueNoSePuedeLeerSeAvisaYLaBusquedaSigue)
{
    auto raiz = sistema.raiz("/d");
    raiz->agregarCarpeta("cerrada").listable = false;
    NodoFalso& sinDescriptores = raiz->agregarCarpeta("sin-descriptores");
    sinDescriptores.listable = false;
    sinDescriptores.errorAlListar = EMFILE;
    NodoFalso& cortada = raiz->agregarCarpeta("cortada");
    cortada.agregarArchivo("antes", 1, ahora, ahora);
    cortada.agregarArchivo("despues", 1, ahora, ahora);
    // The listing of this folder fails with EIO after one entry, so "antes" is listed and
    // "despues" is never reached.
    cortada.fallaTras = 1;
    cortada.errorAlListar = EIO;
    raiz->agregarRoto("ilegible", EIO);
    // Links that lead nowhere are no files to back up: nothing is said.
    raiz->agregarRoto("roto");
    // ENOENT-like broken links and ELOOP links give no warning; the EIO entry does.
    raiz->agregarRoto("bucle", ELOOP);
    const Instante anio10000{253402300800 + dia, 0};
    raiz->agregarArchivo("creado-en-10000", 1, ahora, anio10000);
    raiz->agregarArchivo("viejo-modificado-en-10000", 1, anio10000, ahora); // outside the days: no row to make
    raiz->agregarArchivo("bien", 1, ahora, ahora);

    EXPECT_TRUE(buscar("/d", 7));
    EXPECT_EQ(rutas(), (std::vector<std::string>{"/d/cortada/antes", "/d/bien"}));
    // Folder warnings come in listing order, each with the system error's message. The file that
    // cannot be read and the file whose creation stamp cannot be converted follow as file
    // warnings.
    EXPECT_EQ(avisos, (std::vector<std::string>{
                          "carpeta /d/cerrada: Permiso denegado",
                          "carpeta /d/sin-descriptores: Demasiados archivos abiertos",
                          "carpeta /d/cortada: Error de lectura o escritura en el disco",
                          "archivo /d/ilegible: Error de lectura o escritura en el disco",
                          "archivo /d/creado-en-10000: La fecha del archivo está fuera del intervalo admitido",
                      }));
    // The progress bar's count matches the files the search goes through.
    EXPECT_EQ(archivosRevisados, 7);
    // The seven are antes, ilegible, roto, bucle and the three stamped files; "despues" is never
    // listed.
    EXPECT_EQ(contarArchivos(sistema, "/d"), 7);
}

TEST_F(BusquedaTest, OrigenQueNoSePuedeListarSeAvisa)
{
    sistema.raiz("/datos")->listable = false;
    const struct {
        const char* carpeta;
        const char* aviso;
    } casos[] = {
        {"/datos", "carpeta /datos: Permiso denegado"},
        {"/no-existe", "carpeta /no-existe: No existe"},
    };
    for (const auto& caso : casos) {
        avisos.clear();
        // A source that cannot be listed gives false and exactly one folder warning, with the
        // motive matching its error.
        EXPECT_FALSE(buscar(caso.carpeta, 7));
        EXPECT_EQ(avisos, std::vector<std::string>{caso.aviso});
    }
    EXPECT_TRUE(filas.empty());
}

TEST_F(BusquedaTest, SistemasDelNucleoNoSeRecorren)
{
    auto raiz = sistema.raiz("/");
    NodoFalso& proc = raiz->agregarCarpeta("proc");
    proc.delNucleo = true;
    // A device number different from the root's makes the search ask the kernel check again at
    // this folder.
    proc.estado.identidad.dispositivo = 2;
    proc.agregarArchivo("cpuinfo", 1, ahora, ahora);
    NodoFalso& disco = raiz->agregarCarpeta("media");
    disco.estado.identidad.dispositivo = 3;
    disco.agregarArchivo("foto.jpg", 1, ahora, ahora);
    raiz->agregarCarpeta("home").agregarCarpeta("ana").agregarArchivo("nota.txt", 1, ahora, ahora);

    EXPECT_TRUE(buscar("/", 7));
    EXPECT_EQ(rutas(), (std::vector<std::string>{"//media/foto.jpg", "//home/ana/nota.txt"}));
    EXPECT_TRUE(avisos.empty());
    // Asked of the root and where the device changes, not of every folder.
    EXPECT_EQ(sistema.consultasDelNucleo, 3);
    EXPECT_EQ(contarArchivos(sistema, "/"), 2);

    // Named as the source it gives nothing, and no error either.
    auto sys = sistema.raiz("/sys");
    sys->delNucleo = true;
    sys->agregarArchivo("uevent", 1, ahora, ahora);
    filas.clear();
    // A kernel file system given as the source returns true, with no rows and no warning.
    EXPECT_TRUE(buscar("/sys", 7));
    EXPECT_TRUE(filas.empty());
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(contarArchivos(sistema, "/sys"), 0);
}

TEST_F(BusquedaTest, CarpetaExcluidaSeAvisaUnaVez)
{
    auto raiz = sistema.raiz("/d");
    raiz->agregarArchivo("a", 1, ahora, ahora);
    NodoFalso& destino = raiz->agregarCarpeta("copia");
    destino.agregarArchivo("b", 1, ahora, ahora);
    // The link leads to the excluded folder, yet the folder is reported only once, at its own
    // path.
    raiz->agregarEnlace("enlace-a-la-copia", raiz->hijos.back().second);
    excluida = destino.estado.identidad;

    EXPECT_TRUE(buscar("/d", 7));
    EXPECT_EQ(rutas(), std::vector<std::string>{"/d/a"});
    EXPECT_EQ(excluidas, std::vector<std::string>{"/d/copia"});
    // contarArchivos takes the same identity and skips the same folder, leaving only "a".
    EXPECT_EQ(contarArchivos(sistema, "/d", excluida), 1);
}

TEST_F(BusquedaTest, UnExamenPorEntrada)
{
    auto raiz = sistema.raiz("/d");
    raiz->agregarArchivo("a", 1, ahora, ahora);
    raiz->agregarCarpeta("sub").agregarArchivo("b", 1, ahora, ahora);
    raiz->agregarArchivo("c", 1, haceSegundos(100 * dia), ahora);
    buscar("/d", 7);
    // Four entries are each examined exactly once: a, sub, sub/b and c, the old file "c" included.
    EXPECT_EQ(sistema.examenes, 4);
}

} // namespace
