// The scan on real folders made for each test.
#include "busqueda.h"
#include "carpetaTemporal.h"
#include "listadosCompartidos.h"
#include "otroUsuario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Seconds in a day. haceDias multiplies by it, so haceDias(6) lies 6 × 86400 = 518400 seconds
// before instanteActual().
constexpr std::int64_t dia = 86400;

// A chain of nested folders "d" with a file at the bottom, made and removed
// through descriptors: its paths are too long for calls that take a path.
class ArbolProfundo {
public:
    // Each level is made and opened relative to the descriptor of the one above, and that one is
    // then closed. So at most two descriptors are open, and no call gets a path longer than the
    // single name "d". If an open fails, carpeta goes negative and the loop stops early.
    ArbolProfundo(std::string base, int niveles) : base_(std::move(base))
    {
        int carpeta = open(base_.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < niveles && carpeta >= 0; ++i) {
            mkdirat(carpeta, "d", 0755);
            const int sub = openat(carpeta, "d", O_RDONLY | O_DIRECTORY);
            close(carpeta);
            carpeta = sub;
        }
        // A failed level leaves carpeta at -1. The file is then not made, and the throw below
        // follows once both descriptors are closed.
        const int archivo = carpeta < 0 ? -1 : openat(carpeta, "hondo.txt", O_WRONLY | O_CREAT, 0644);
        close(archivo);
        close(carpeta);
        if (archivo < 0)
            throw std::runtime_error("no se pudo hacer el árbol profundo");
        // The path is only built as text, for comparison with the rows' ruta. With base "/t" and 2
        // levels it is "/t/d/d/hondo.txt".
        archivo_ = base_;
        for (int i = 0; i < niveles; ++i)
            archivo_ += "/d";
        archivo_ += "/hondo.txt";
    }

    // Down to the deepest folder, then back up through "..", removing each
    // folder on the way.
    ~ArbolProfundo()
    {
        // The depth is found again by opening "d" until that fails. O_NOFOLLOW keeps the walk from
        // going down a link, so bajadas counts the real folders present.
        int carpeta = open(base_.c_str(), O_RDONLY | O_DIRECTORY);
        int bajadas = 0;
        for (int sub; (sub = openat(carpeta, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW)) >= 0; ++bajadas) {
            close(carpeta);
            carpeta = sub;
        }
        unlinkat(carpeta, "hondo.txt", 0);
        for (; bajadas > 0; --bajadas) {
            // ".." is opened before the child is closed. Then "d" is removed through the parent's
            // descriptor. Going bottom-up means each "d" is already empty when it is removed.
            const int arriba = openat(carpeta, "..", O_RDONLY | O_DIRECTORY);
            close(carpeta);
            unlinkat(arriba, "d", AT_REMOVEDIR);
            carpeta = arriba;
        }
        close(carpeta);
    }

    // Copies are barred because each copy's destructor would try to remove the same tree.
    ArbolProfundo(const ArbolProfundo&) = delete;
    ArbolProfundo& operator=(const ArbolProfundo&) = delete;

    const std::string& archivo() const { return archivo_; }

private:
    std::string base_;
    std::string archivo_;
};

// Runs the work in a child process and gives what it returned, so a
// lowered limit stays in the child.
std::string enProcesoHijo(const std::function<std::string()>& trabajo)
{
    // If the pipe cannot be made, the returned text matches no expected output, so the calling
    // test fails on its comparison.
    int tubo[2];
    if (pipe(tubo) != 0)
        return "sin tubo";
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        // In the child, the whole string is written, looping on short writes. A failed write exits
        // with 1, and the parent's EXPECT catches that.
        const std::string salida = trabajo();
        for (std::size_t hecho = 0; hecho < salida.size();) {
            const ssize_t escritos = write(tubo[1], salida.data() + hecho, salida.size() - hecho);
            if (escritos <= 0)
                _exit(1);
            hecho += static_cast<std::size_t>(escritos);
        }
        // _exit leaves at once, without running atexit handlers or flushing stdio in the child.
        _exit(0);
    }
    // The parent closes its write end before reading. Otherwise read would never see end of file,
    // since an open write end remains.
    close(tubo[1]);
    std::string salida;
    char bloque[4096];
    for (ssize_t leidos; (leidos = read(tubo[0], bloque, sizeof bloque)) > 0;)
        salida.append(bloque, static_cast<std::size_t>(leidos));
    close(tubo[0]);
    int estado = 0;
    // waitpid reaps the child and gives its status, which must be a normal exit with code 0.
    waitpid(hijo, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    return salida;
}

// What a search gave, besides its rows.
struct Busqueda {
    // This is the value buscarArchivos returned. It is false when the source folder itself could
    // not be listed, as in origenCerrado below.
    bool listada = false;
    std::vector<FilaResultado> filas;
    std::vector<std::string> avisos; // "carpeta RUTA: MOTIVO" or "archivo RUTA: MOTIVO"
    // Holds the paths passed to the exclusion callback, one per folder left out.
    std::vector<std::string> excluidas;
};

// Rows come in the scan's order, so they are sorted to compare them as a set.
std::vector<std::string> rutasOrdenadasDe(const Busqueda& busqueda)
{
    std::vector<std::string> rutas;
    for (const FilaResultado& fila : busqueda.filas)
        rutas.push_back(fila.ruta);
    std::sort(rutas.begin(), rutas.end());
    return rutas;
}

class BusquedaPosixTest : public testing::Test {
protected:
    // The counter the scan raises is reset here, so counts such as 5 or 3 below are per test.
    void SetUp() override { archivosRevisados = 0; }

    // The context is built positionally. It holds the file system, the date type, the clock, a row
    // sink that calls trasCadaFila after each row, a no-op callback, a warning sink, the excluded
    // identity and an exclusion sink. The file system takes the kept listings when
    // listadosDeLaCuenta is set, and plain POSIX otherwise.
    Busqueda buscarEn(const std::string& carpeta, std::int64_t dias, int indiceTipoFecha = 0)
    {
        Busqueda busqueda;
        // The listing-taking system is held in a local, so what *sistemaQueToma names stays alive
        // for the whole buscarArchivos call.
        const auto sistemaQueToma = listadosDeLaCuenta ? sistemaQueTomaListados(listadosDeLaCuenta) : nullptr;
        ContextoBusqueda contexto{
            sistemaQueToma ? *sistemaQueToma : sistemaArchivosPosix(),
            [=] { return indiceTipoFecha; },
            instanteActual,
            [&](FilaResultado&& fila) {
                busqueda.filas.push_back(std::move(fila));
                if (trasCadaFila)
                    trasCadaFila();
            },
            [] {},
            [&](const std::string& ruta, const std::string& motivo, bool esCarpeta) {
                busqueda.avisos.push_back((esCarpeta ? "carpeta " : "archivo ") + ruta + ": " + motivo);
            },
            excluida,
            [&](const std::string& ruta) { busqueda.excluidas.push_back(ruta); },
        };
        busqueda.listada = buscarArchivos(contexto, carpeta, dias);
        return busqueda;
    }

    // Scans the temporary root and requires that it was listed; only the rows are returned.
    std::vector<FilaResultado> buscar(std::int64_t dias, int indiceTipoFecha = 0)
    {
        Busqueda busqueda = buscarEn(tmp.ruta(), dias, indiceTipoFecha);
        EXPECT_TRUE(busqueda.listada);
        return std::move(busqueda.filas);
    }

    std::vector<std::string> rutasOrdenadas(std::int64_t dias, int indiceTipoFecha = 0)
    {
        std::vector<std::string> rutas;
        for (const FilaResultado& fila : buscar(dias, indiceTipoFecha))
            rutas.push_back(fila.ruta);
        std::sort(rutas.begin(), rutas.end());
        return rutas;
    }

    // The result is whole seconds with a zero second part. For example, haceDias(8) is
    // instanteActual().segundos − 691200.
    Instante haceDias(std::int64_t dias) const
    {
        return {instanteActual().segundos - dias * dia, 0};
    }

    static std::int32_t contar(const std::string& carpeta, std::optional<Identidad> excluida = std::nullopt)
    {
        return contarArchivos(sistemaArchivosPosix(), carpeta, excluida);
    }

    // examinar's result is dereferenced unchecked, so the path must exist.
    static Identidad identidadDe(const std::string& ruta) { return sistemaArchivosPosix().examinar(ruta)->identidad; }

    CarpetaTemporal tmp;
    // Empty by default: nothing is left out unless a test sets an identity.
    std::optional<Identidad> excluida;
    std::function<void()> trasCadaFila;
    // When set, the scan takes the listings a prior count stored here instead of reading each
    // folder.
    std::shared_ptr<ListadosCompartidos> listadosDeLaCuenta;
};

// There are five entries: visible.txt, .oculto, sub/.config/ajustes, the FIFO and the broken link.
// Hidden names and hidden folders are walked too.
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
    // Five are examined but there are four rows: the broken link is examined without giving a row.
    EXPECT_EQ(archivosRevisados, 5);
}

// From origen/a/b, "arriba" leads to a and "raiz" to origen, both already walked, so neither is
// walked again. "a-otra" resolves to tmp/otra, a new folder, so g is listed under the link's path.
TEST_F(BusquedaPosixTest, EnlacesQueFormanCiclosTerminan)
{
    const std::string origen = tmp / "origen";
    tmp.escribir("origen/a/b/f");
    tmp.escribir("otra/g");
    ASSERT_EQ(symlink("..", (origen + "/a/b/arriba").c_str()), 0);
    ASSERT_EQ(symlink(origen.c_str(), (origen + "/a/b/raiz").c_str()), 0);
    ASSERT_EQ(symlink("../../../otra", (origen + "/a/b/a-otra").c_str()), 0);

    // A link to a folder not walked before is followed.
    EXPECT_EQ(contar(origen), 2);
    EXPECT_EQ(rutasOrdenadasDe(buscarEn(origen, 7)),
              (std::vector<std::string>{origen + "/a/b/a-otra/g", origen + "/a/b/f"}));
}

// Thirty-one folders with one file each. Walking every path would take 2^30 routes to c30. The
// test wants each of the 31 files exactly once.
TEST_F(BusquedaPosixTest, CadenaDeEnlacesDoblesListaCadaArchivoUnaVez)
{
    // Folders c0…c30 outside the source, each with a file and two links to
    // the next one: 2^30 paths lead to the last folder.
    constexpr int eslabones = 30;
    std::vector<std::string> esperados;
    for (int i = 0; i <= eslabones; ++i) {
        tmp.escribir("cadena/c" + std::to_string(i) + "/f" + std::to_string(i));
        esperados.push_back("f" + std::to_string(i));
    }
    // Each link is relative to its own folder: "../c5" inside c4 reaches the sibling c5.
    for (int i = 0; i < eslabones; ++i)
        for (const char* enlace : {"/a", "/b"})
            ASSERT_EQ(symlink(("../c" + std::to_string(i + 1)).c_str(),
                              (tmp / "cadena/c" + std::to_string(i) + enlace).c_str()),
                      0);
    const std::string origen = tmp.carpeta("origen");
    // The only way from the source into the chain is this one link to c0.
    ASSERT_EQ(symlink("../cadena/c0", (origen + "/inicio").c_str()), 0);

    std::vector<std::string> nombres;
    for (const FilaResultado& fila : buscarEn(origen, 7).filas)
        nombres.push_back(fila.ruta.substr(fila.ruta.rfind('/') + 1));
    std::sort(nombres.begin(), nombres.end());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(nombres, esperados);
    EXPECT_EQ(contar(origen), eslabones + 1);
}

// The count beside the window's scan hands it the folders' listings: the
// rows, their order and the reports are those of a scan that reads every
// folder itself, whether all listings were kept or only some.
TEST_F(BusquedaPosixTest, LosListadosDeLaCuentaDanLasMismasFilas)
{
    const std::string origen = tmp / "origen";
    for (int i = 0; i < 300; ++i) // many steps of reading ahead in one folder
        tmp.escribir("origen/archivo-con-un-nombre-largo-" + std::to_string(i));
    tmp.escribir("origen/a/b/c/hondo");
    tmp.escribir("origen/a/junto");
    tmp.escribir("fuera/por-enlace");
    ASSERT_EQ(symlink("../../fuera", (origen + "/a/enlace").c_str()), 0);
    ASSERT_EQ(symlink("no-existe", (origen + "/a/roto").c_str()), 0);
    ASSERT_EQ(mkfifo((origen + "/a/b/tuberia").c_str(), 0644), 0);

    const auto filasYAvisos = [&] {
        const Busqueda busqueda = buscarEn(origen, 7);
        std::vector<std::string> lineas;
        for (const FilaResultado& fila : busqueda.filas)
            lineas.push_back(fila.ruta + " " + std::to_string(fila.bytes) + " "
                             + std::to_string(fila.modificado.milisegundos));
        lineas.insert(lineas.end(), busqueda.avisos.begin(), busqueda.avisos.end());
        return lineas;
    };
    const std::vector<std::string> leyendoCadaCarpeta = filasYAvisos();
    // The lines are 300 files, plus hondo, junto, por-enlace and tuberia, which makes 304 rows.
    // The broken link adds no row and no warning.
    ASSERT_EQ(leyendoCadaCarpeta.size(), 304u);

    // Stored listings are checked against this count.
    constexpr std::size_t carpetas = 5; // origen, a, b, c, and fuera through the link
    const struct {
        std::size_t maximoBytes;
        bool todos;
    } casos[] = {{std::size_t{64} << 20, true}, {4096, false}};
    for (const auto& caso : casos) {
        // A fresh store for each case, so no listing is left over from the previous one.
        listadosDeLaCuenta = std::make_shared<ListadosCompartidos>(caso.maximoBytes);
        // 305 counts every entry: the 304 above plus the broken link. The count fills the store
        // that buscarEn then takes from.
        EXPECT_EQ(contarArchivos(*sistemaQueGuardaListados(listadosDeLaCuenta), origen), 305);
        EXPECT_EQ(filasYAvisos(), leyendoCadaCarpeta) << caso.maximoBytes;
        if (caso.todos)
            EXPECT_EQ(listadosDeLaCuenta->tomados(), carpetas);
        else
            EXPECT_TRUE(listadosDeLaCuenta->tomados() > 0 && listadosDeLaCuenta->tomados() < carpetas);
    }
}

// A folder that changed after the count read it (an entry removed, a folder
// made, a file added) is read again by the scan, not taken from the count.
TEST_F(BusquedaPosixTest, CarpetaCambiadaTrasLaCuentaSeLeeOtraVez)
{
    const std::string origen = tmp / "origen";
    tmp.escribir("origen/a/f1");
    tmp.escribir("origen/queda/f2");
    listadosDeLaCuenta = std::make_shared<ListadosCompartidos>();
    // The count stores listings for origen, a and queda; then the tree changes under it.
    EXPECT_EQ(contarArchivos(*sistemaQueGuardaListados(listadosDeLaCuenta), origen), 2);
    std::filesystem::remove_all(origen + "/a");
    tmp.escribir("origen/b/nuevo");
    tmp.escribir("origen/queda/f3");

    // The rows are what is on disk now. The missing a raises no warning, and the new b and f3 are
    // found.
    const Busqueda busqueda = buscarEn(origen, 7);
    EXPECT_EQ(rutasOrdenadasDe(busqueda),
              (std::vector<std::string>{origen + "/b/nuevo", origen + "/queda/f2", origen + "/queda/f3"}));
    EXPECT_TRUE(busqueda.avisos.empty()) << testing::PrintToString(busqueda.avisos);
}

TEST_F(BusquedaPosixTest, ArbolDeCuarentaMilNivelesConPocosDescriptores)
{
    // Forty thousand levels are first scanned in this process with its usual descriptor limit.
    const ArbolProfundo arbol(tmp.ruta(), 40000);
    const auto filas = buscar(7);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_TRUE(filas[0].ruta == arbol.archivo());
    EXPECT_EQ(contar(tmp.ruta()), 1);

    const std::string salida = enProcesoHijo([&] {
        // Soft and hard limit are both 64, far fewer than the 40000 levels. The scan and count
        // must still reach the bottom file.
        const rlimit limite{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &limite) != 0)
            return std::string("sin límite");
        const Busqueda busqueda = buscarEn(tmp.ruta(), 7);
        const bool hondo = busqueda.filas.size() == 1 && busqueda.filas[0].ruta == arbol.archivo();
        // The child reports its results as one line, since the process exit loses everything else.
        return "contados " + std::to_string(contar(tmp.ruta())) + ", " + (hondo ? "el hondo" : "otros") + ", avisos "
               + std::to_string(busqueda.avisos.size());
    });
    EXPECT_EQ(salida, "contados 1, el hondo, avisos 0");
}

TEST_F(BusquedaPosixTest, CarpetaMovidaDuranteLaBusquedaSeAvisa)
{
    // Deeper than the listings kept open: the way back up goes through "..".
    const std::string origen = tmp.carpeta("origen");
    // The only row is hondo.txt at the bottom, so the rename runs while the scan is 100 levels
    // down. The walk back up through ".." then lands outside origen.
    const ArbolProfundo arbol(origen, 100);
    // Only the first call can rename; after that origen/d/d is gone.
    trasCadaFila = [&] { rename((origen + "/d/d").c_str(), (tmp / "movida").c_str()); };
    const Busqueda busqueda = buscarEn(origen, 7);
    EXPECT_EQ(busqueda.filas.size(), 1u);
    EXPECT_EQ(busqueda.avisos,
              std::vector<std::string>{"carpeta " + origen + "/d: La carpeta cambió de lugar durante la búsqueda"});
}

TEST_F(BusquedaPosixTest, CarpetasYArchivosSinPermisoSeAvisan)
{
    const std::string origen = tmp / "origen";
    tmp.escribir("origen/abierta/h.txt");
    tmp.escribir("origen/cerrada/x.txt");
    tmp.escribir("origen/sin-paso/y.txt");
    // tmp is opened to others so that the other user can reach origen at all.
    ASSERT_EQ(chmod(tmp.ruta().c_str(), 0755), 0);
    ASSERT_EQ(chmod((origen + "/cerrada").c_str(), 0), 0);
    // Listed, but what is in it cannot be examined.
    ASSERT_EQ(chmod((origen + "/sin-paso").c_str(), 0444), 0);

    Busqueda busqueda, origenCerrado;
    bool sinPrivilegios = false;
    {
        const ComoOtroUsuario otro;
        // This is read inside the scope. If the switch left us as root, permissions would not
        // bind, and the test skips below.
        sinPrivilegios = geteuid() != 0;
        busqueda = buscarEn(origen, 7);
        origenCerrado = buscarEn(origen + "/cerrada", 7);
    }
    // Permissions are restored before any skip, so the temporary folder can still be removed.
    chmod((origen + "/cerrada").c_str(), 0755);
    chmod((origen + "/sin-paso").c_str(), 0755);
    if (!sinPrivilegios)
        GTEST_SKIP() << "no se pudo pasar a un usuario sin privilegios";

    EXPECT_TRUE(busqueda.listada);
    EXPECT_EQ(rutasOrdenadasDe(busqueda), std::vector<std::string>{origen + "/abierta/h.txt"});
    std::sort(busqueda.avisos.begin(), busqueda.avisos.end());
    // cerrada cannot be listed, so its folder is reported. sin-paso is listed, but without search
    // permission its file cannot be examined, so the file is reported.
    EXPECT_EQ(busqueda.avisos, (std::vector<std::string>{"archivo " + origen + "/sin-paso/y.txt: Permiso denegado",
                                                         "carpeta " + origen + "/cerrada: Permiso denegado"}));
    // When the source itself is unreadable, the scan reports it unlisted with a single warning.
    EXPECT_FALSE(origenCerrado.listada);
    EXPECT_EQ(origenCerrado.avisos, std::vector<std::string>{"carpeta " + origen + "/cerrada: Permiso denegado"});
}

TEST_F(BusquedaPosixTest, SistemasDelNucleoNoSeRecorren)
{
    if (access("/proc/self", F_OK) != 0)
        GTEST_SKIP() << "sin /proc";
    // Named as the source: nothing below it, and no error.
    const Busqueda proc = buscarEn("/proc", 999999999);
    EXPECT_TRUE(proc.listada);
    EXPECT_TRUE(proc.filas.empty());
    EXPECT_TRUE(proc.avisos.empty());
    EXPECT_EQ(contar("/proc"), 0);

    // Reached through a link below the source: not entered.
    const std::string origen = tmp / "origen";
    tmp.escribir("origen/a.txt");
    ASSERT_EQ(symlink("/proc", (origen + "/proc").c_str()), 0);
    const Busqueda busqueda = buscarEn(origen, 999999999);
    EXPECT_EQ(rutasOrdenadasDe(busqueda), std::vector<std::string>{origen + "/a.txt"});
    EXPECT_TRUE(busqueda.avisos.empty());
    EXPECT_EQ(contar(origen), 1);
}

TEST_F(BusquedaPosixTest, CarpetaExcluidaNoSeRecorre)
{
    const std::string origen = tmp / "origen";
    tmp.escribir("origen/a.txt");
    tmp.escribir("origen/copia/b.txt");
    tmp.escribir("origen/copia/sub/c.txt");
    tmp.escribir("origen/d/e.txt");

    // Exclusion goes by identity, not path. The whole copia subtree, sub/c.txt included, is
    // skipped and reported once.
    excluida = identidadDe(origen + "/copia");
    const Busqueda busqueda = buscarEn(origen, 7);
    EXPECT_EQ(rutasOrdenadasDe(busqueda), (std::vector<std::string>{origen + "/a.txt", origen + "/d/e.txt"}));
    EXPECT_EQ(busqueda.excluidas, std::vector<std::string>{origen + "/copia"});
    // The count honours the same exclusion: a.txt and d/e.txt make 2.
    EXPECT_EQ(contar(origen, excluida), 2);

    // The source folder itself is never left out.
    excluida = identidadDe(origen);
    const Busqueda todo = buscarEn(origen, 7);
    EXPECT_EQ(rutasOrdenadasDe(todo), (std::vector<std::string>{origen + "/a.txt", origen + "/copia/b.txt",
                                                               origen + "/copia/sub/c.txt", origen + "/d/e.txt"}));
    EXPECT_TRUE(todo.excluidas.empty());
    EXPECT_EQ(contar(origen, excluida), 4);
}

TEST_F(BusquedaPosixTest, NombreQueNoEsUtf8SeConservaByteABYte)
{
    // The name holds two raw bytes that are not valid UTF-8. The row must keep them exactly, so
    // that open on the row's path succeeds.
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
    // A sparse 5000000000-byte file, above 2^32 = 4294967296, so a 32-bit size would wrap.
    ASSERT_EQ(truncate(ruta.c_str(), 5'000'000'000), 0);
    const auto filas = buscar(7);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].bytes, 5'000'000'000);
}

TEST_F(BusquedaPosixTest, ModificadosYSoloCreados)
{
    // Copied in today (new creation stamp), last written a year ago.
    const std::string viejo = tmp.escribir("copiado-hoy.txt");
    fijarModificado(viejo, haceDias(365));
    fijarModificado(tmp.escribir("semana.txt"), haceDias(6));
    fijarModificado(tmp.escribir("ocho-dias.txt"), haceDias(8));

    // By modification date, only the 6-day file is within 7 days.
    EXPECT_EQ(rutasOrdenadas(7), (std::vector<std::string>{tmp / "semana.txt"}));
    // By creation date, all three were made just now, so the year-old stamp of copiado-hoy does
    // not matter.
    EXPECT_EQ(rutasOrdenadas(7, indiceSoloCreados),
              (std::vector<std::string>{tmp / "copiado-hoy.txt", tmp / "ocho-dias.txt", tmp / "semana.txt"}));
    // With 8 days, the file set 8 days back joins semana.txt, and copiado-hoy still stays out.
    EXPECT_EQ(rutasOrdenadas(8).size(), 2u);
}

TEST_F(BusquedaPosixTest, CarpetaQueNoExiste)
{
    // A missing folder counts as zero files, without failing.
    EXPECT_EQ(contarArchivos(sistemaArchivosPosix(), tmp / "no-existe"), 0);
    EXPECT_FALSE(sistemaArchivosPosix().existeCarpeta(tmp / "no-existe"));
    // A plain file is not a folder for existeCarpeta, nor for examinar's esCarpeta.
    EXPECT_FALSE(sistemaArchivosPosix().existeCarpeta(tmp.escribir("archivo")));
    EXPECT_FALSE(sistemaArchivosPosix().examinar(tmp / "archivo")->esCarpeta);
}

} // namespace
