// Copying files on real folders made for each test.
#include "carpetaTemporal.h"
#include "avanceCopia.h"
#include "atributosDeCopia.h"
#include "busqueda.h"
#include "copia.h"
#include "otroUsuario.h"
#include "regionales.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// lstat does not follow links, so a link is described as itself. On failure the test is marked
// failed and a zeroed struct is returned.
struct stat estado(const std::string& ruta)
{
    struct stat datos {};
    EXPECT_EQ(lstat(ruta.c_str(), &datos), 0) << ruta;
    return datos;
}

// Also uses lstat, so a dangling link counts as existing.
bool existe(const std::string& ruta)
{
    struct stat datos {};
    return lstat(ruta.c_str(), &datos) == 0;
}

// Fixture whose copiar wires every copy callback to a field, so a test can script answers and
// stops and then inspect what was started, asked and reported.
class CopiaTest : public testing::Test {
protected:
    ResumenCopia copiar(const std::vector<std::string>& rutas, const std::string& origen, const std::string& destino)
    {
        AvisosCopia avisos;
        // Records the index and path of each file as its copy starts.
        avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { empezados.emplace_back(indice, ruta); };
        // Records each existing file asked about and answers from respuestas in order; once that
        // list is empty, reemplazar decides.
        avisos.reemplazar = [&](const ArchivoExistente& existente) {
            preguntas.push_back(existente.destino);
            existentes.push_back(existente);
            if (respuestas.empty())
                return reemplazar ? Reemplazo::si : Reemplazo::no;
            const Reemplazo respuesta = respuestas.front();
            respuestas.erase(respuestas.begin());
            return respuesta;
        };
        avisos.modo = modo;
        // Records every (total, done) report, then runs alAvanzar, which tests use to change files
        // or folders mid-copy.
        avisos.progreso = [&](std::int64_t total, std::int64_t hechos) {
            avances.emplace_back(total, hechos);
            if (alAvanzar)
                alAvanzar();
        };
        // With no detener set, the copy is never asked to stop.
        avisos.detener = [&] { return detener && detener(); };
        // Passed by address, so every copiar call in a test shares the folders noted here;
        // buscarEn fills it for tests that scan first.
        avisos.carpetasVistas = &vistas;
        return copiar(rutas, origen, destino, avisos);
    }
    // Calls copiarArchivos with the given callbacks only, leaving the fixture's fields out.
    static ResumenCopia copiar(const std::vector<std::string>& rutas, const std::string& origen,
                               const std::string& destino, const AvisosCopia& avisos)
    {
        return copiarArchivos(rutas, origen, destino, avisos);
    }

    // Copies one file of the source folder to the same name below destino.
    ResumenCopia copiarUno(const std::string& nombre, const std::string& destino = "destino")
    {
        // For example, copiarUno("sub/a") copies origen/sub/a to destino/sub/a.
        return copiar({tmp / ("origen/" + nombre)}, tmp / "origen", tmp / destino);
    }

    CarpetaTemporal tmp;
    // The answer used once respuestas runs out.
    bool reemplazar = true;
    // Tests switch this to siempre where an existing file could otherwise be judged up to date.
    ModoReemplazo modo = ModoReemplazo::preguntar;
    std::vector<Reemplazo> respuestas; // answered in turn, then reemplazar
    std::vector<ArchivoExistente> existentes;
    std::function<void()> alAvanzar;
    std::function<bool()> detener;
    std::vector<std::pair<std::size_t, std::string>> empezados;
    std::vector<std::string> preguntas;
    // Each progress report as (total bytes, bytes done).
    std::vector<std::pair<std::int64_t, std::int64_t>> avances;
    CarpetasVistas vistas;
};

// One file is copied with its content, its permission bits and its modification time to the
// nanosecond.
TEST_F(CopiaTest, ContenidoPermisosYFechaDelOrigen)
{
    const std::string origen = tmp.escribir("origen/a.txt", "contenido de prueba");
    chmod(origen.c_str(), 0640);
    fijarModificado(origen, {1'600'000'000, 123456789});
    const ResumenCopia r = copiarUno("a.txt");
    // The streamed reason is built only when the assertion fails, so fallos[0] then exists.
    ASSERT_TRUE(r.fallos.empty()) << motivoDe(r.fallos[0].error);
    EXPECT_EQ(r.copiados, 1u);
    // 19 is the length of "contenido de prueba".
    EXPECT_EQ(r.bytesCopiados, 19);
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "contenido de prueba");
    const struct stat copia = estado(tmp / "destino/a.txt");
    // The 07777 mask also covers the setuid, setgid and sticky bits.
    EXPECT_EQ(copia.st_mode & 07777, 0640u);
    EXPECT_EQ(copia.st_mtim.tv_sec, 1'600'000'000);
    EXPECT_EQ(copia.st_mtim.tv_nsec, 123456789);
    ASSERT_FALSE(avances.empty());
    // The last report has all 19 of 19 bytes done.
    EXPECT_EQ(avances.back(), std::make_pair(std::int64_t{19}, std::int64_t{19}));
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST_F(CopiaTest, MismaEstructuraYCarpetasCreadas)
{
    const std::string a = tmp.escribir("origen/a.txt", "a");
    const std::string b = tmp.escribir("origen/sub/hondo/b.txt", "b");
    // Only copias/de exists; the last level, hoy, is made by the copy, and so are sub and
    // sub/hondo below it.
    tmp.carpeta("copias/de");
    const ResumenCopia r = copiar({a, b}, tmp / "origen", tmp / "copias/de/hoy");
    EXPECT_EQ(r.copiados, 2u);
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(leerContenido(tmp / "copias/de/hoy/a.txt"), "a");
    EXPECT_EQ(leerContenido(tmp / "copias/de/hoy/sub/hondo/b.txt"), "b");
    // Files start in the order given, with their indexes.
    EXPECT_EQ(empezados, (std::vector<std::pair<std::size_t, std::string>>{{0, a}, {1, b}}));
    EXPECT_TRUE(preguntas.empty());
}

// The source files are opened relative to their folder, kept open while the
// rows stay in it: every row must still come from its own folder.
TEST_F(CopiaTest, CadaFilaSaleDeSuPropiaCarpeta)
{
    // The rows alternate between folders a and b, so each row must be read from its own folder and
    // not from the one used just before.
    const std::string a1 = tmp.escribir("origen/a/uno", "a1");
    const std::string b2 = tmp.escribir("origen/b/uno", "b1");
    const std::string a3 = tmp.escribir("origen/a/dos", "a2");
    tmp.escribir("otra/uno", "por el enlace");
    // A link inside the source leads to a folder outside it; its file is still copied, under
    // enlace.
    ASSERT_EQ(symlink("../otra", (tmp / "origen/enlace").c_str()), 0);
    const std::string ida = tmp.escribir("origen/ida/uno", "x");
    // The file and its folder go away after being listed, so only that row fails.
    ASSERT_EQ(unlink(ida.c_str()), 0);
    ASSERT_EQ(rmdir((tmp / "origen/ida").c_str()), 0);
    const std::string raiz = tmp.escribir("origen/raiz", "r");

    const ResumenCopia r = copiar({a1, b2, a3, tmp / "origen/enlace/uno", ida, raiz}, tmp / "origen", tmp / "destino");
    // Five copies and the one failure, ida/uno.
    EXPECT_EQ(r.copiados, 5u);
    ASSERT_EQ(r.fallos.size(), 1u);
    EXPECT_EQ(r.fallos[0].ruta, ida);
    EXPECT_EQ(motivoDe(r.fallos[0].error), "No existe el archivo de origen");
    EXPECT_EQ(leerContenido(tmp / "destino/a/uno"), "a1");
    EXPECT_EQ(leerContenido(tmp / "destino/b/uno"), "b1");
    EXPECT_EQ(leerContenido(tmp / "destino/a/dos"), "a2");
    EXPECT_EQ(leerContenido(tmp / "destino/enlace/uno"), "por el enlace");
    EXPECT_EQ(leerContenido(tmp / "destino/raiz"), "r");
}

// In a folder the copy made, names are not examined before copying: a file
// that takes the name meanwhile is never written over, and the copy that
// was to get the name fails with the reason.
TEST_F(CopiaTest, NombreOcupadoDuranteLaCopiaEnCarpetaNuevaNoSePisa)
{
    const std::string a = tmp.escribir("origen/sub/a", "nuevo");
    bool ocupado = false;
    // At the first progress report, a file takes the name the copy is heading for.
    alAvanzar = [&] {
        // exchange returns the old flag, so the file is written only once.
        if (!std::exchange(ocupado, true))
            tmp.escribir("destino/sub/a", "ajeno");
    };
    const ResumenCopia r = copiar({a}, tmp / "origen", tmp / "destino");
    // The other file keeps its content, the copy counts as failed, and no temporary is left beside
    // it.
    EXPECT_EQ(leerContenido(tmp / "destino/sub/a"), "ajeno");
    EXPECT_EQ(r.copiados, 0u);
    ASSERT_EQ(r.fallos.size(), 1u);
    EXPECT_EQ(motivoDe(r.fallos[0].error), "Apareció otro archivo con ese nombre durante la copia");
    EXPECT_EQ(temporalesEn(tmp / "destino/sub"), 0u);
}

TEST_F(CopiaTest, ExistentePreguntaYNoLoConservaSiLoReemplaza)
{
    const std::string a = tmp.escribir("origen/a.txt", "nuevo");
    tmp.escribir("destino/a.txt", "viejo y más largo");
    // First No: the old file stays and is counted as omitted.
    reemplazar = false;
    ResumenCopia r = copiarUno("a.txt");
    EXPECT_EQ(preguntas, std::vector<std::string>{tmp / "destino/a.txt"});
    EXPECT_EQ(r.omitidos, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo y más largo");
    reemplazar = true;
    r = copiarUno("a.txt");
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo");
    // An empty source replacing a non-empty file gives an empty copy.
    tmp.escribir("origen/vacio", "");
    tmp.escribir("destino/vacio", "algo");
    r = copiarUno("vacio");
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/vacio"), "");
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST_F(CopiaTest, FallosConSuMotivoReal)
{
    tmp.escribir("origen/a", "x");
    tmp.escribir("fuera/victima", "intacto");
    tmp.carpeta("destino/ocupado/dentro");
    // A link to a file under /proc, which is not a regular file.
    ASSERT_EQ(symlink("/proc/self/status", (tmp / "origen/del-nucleo").c_str()), 0);
    tmp.escribir("destino/archivo", "no es carpeta");
    // Inside the destination: a link to a folder outside, a link to a file outside, and a dangling
    // link.
    ASSERT_EQ(symlink((tmp / "fuera").c_str(), (tmp / "destino/enlace").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "fuera/victima").c_str(), (tmp / "destino/nombre-enlace").c_str()), 0);
    ASSERT_EQ(symlink("no-existe", (tmp / "destino/roto").c_str()), 0);
    // Sources whose destination paths run into those links, into a folder, and into a file used as
    // a folder.
    for (const char* nombre : {"enlace/a", "nombre-enlace", "roto", "ocupado", "archivo/a"})
        tmp.escribir(std::string("origen/") + nombre, "escrito por la copia");

    const struct {
        std::string relativa, motivo;
    } casos[] = {
        {"no-existe", "No existe el archivo de origen"},
        {"del-nucleo", "No es un archivo común"},
        {"ocupado", "El destino es una carpeta"},
        {"archivo/a", "Una parte de la ruta no es una carpeta"},
        {"enlace/a", "Una parte de la ruta de destino es un enlace simbólico."},
        {"nombre-enlace", "Una parte de la ruta de destino es un enlace simbólico."},
        {"roto", "Una parte de la ruta de destino es un enlace simbólico."},
    };
    // Each row is copied on its own; every one fails with its own reason and nothing is copied.
    for (const auto& caso : casos) {
        const ResumenCopia r = copiarUno(caso.relativa);
        ASSERT_EQ(r.fallos.size(), 1u) << caso.relativa;
        EXPECT_EQ(motivoDe(r.fallos[0].error), caso.motivo) << caso.relativa;
        EXPECT_EQ(r.copiados, 0u);
    }
    EXPECT_TRUE(preguntas.empty()); // a link or a folder at the name is no file to replace
    // Nothing was written through the links: the outside file keeps its content, nothing appears
    // in the outside folder, and the dangling link is still a link.
    EXPECT_EQ(leerContenido(tmp / "fuera/victima"), "intacto");
    EXPECT_FALSE(existe(tmp / "fuera/a"));
    EXPECT_TRUE(S_ISLNK(estado(tmp / "destino/roto").st_mode));
    EXPECT_FALSE(existe(tmp / "no-existe"));
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

// FIFOs, sockets and devices are left out on purpose, never opened: counted
// apart, no failure.
TEST_F(CopiaTest, LoQueNoEsArchivoComunSeCuentaAparte)
{
    const std::string archivo = tmp.escribir("origen/a", "x");
    // A FIFO, a link to a device, and a socket file made by bind.
    ASSERT_EQ(mkfifo((tmp / "origen/tuberia").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (tmp / "origen/dispositivo").c_str()), 0);
    const int enchufe = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const std::string rutaEnchufe = tmp / "origen/enchufe";
    // The path, with its terminating zero, must fit in sun_path.
    ASSERT_LT(rutaEnchufe.size(), sizeof direccion.sun_path);
    rutaEnchufe.copy(direccion.sun_path, rutaEnchufe.size());
    ASSERT_EQ(bind(enchufe, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
    // The rows are given in mixed order; only the regular file is copied.
    const ResumenCopia r = copiar({tmp / "origen/tuberia", archivo, tmp / "origen/dispositivo", rutaEnchufe},
                                  tmp / "origen", tmp / "destino");
    // Closed after the copy; the socket file stays in place.
    close(enchufe);
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_EQ(r.noComunes, 3u);
    // 1 copied of 4 rows, with the other 3 counted apart rather than as failures.
    EXPECT_EQ(textoResumen(r, 4, ","), "Copiados 1 de 4 archivos (1 bytes). No son archivos comunes: 3.");
    for (const char* nombre : {"tuberia", "dispositivo", "enchufe"})
        EXPECT_FALSE(existe(tmp / (std::string("destino/") + nombre))) << nombre;
}

// The destination path is a link to a folder. The copy follows it, unlike links found inside the
// destination.
TEST_F(CopiaTest, ElDestinoPuedeSerUnEnlace)
{
    tmp.escribir("origen/sub/a", "a");
    tmp.carpeta("real");
    ASSERT_EQ(symlink((tmp / "real").c_str(), (tmp / "destino").c_str()), 0);
    EXPECT_EQ(copiarUno("sub/a").copiados, 1u);
    EXPECT_EQ(leerContenido(tmp / "real/sub/a"), "a");
}

// A regular file stands where a folder of the destination path should be.
TEST_F(CopiaTest, DestinoQueNoSePuedeCrearEsUnSoloFallo)
{
    const std::string a = tmp.escribir("origen/a", "a");
    const std::string b = tmp.escribir("origen/b", "b");
    tmp.escribir("archivo");
    const ResumenCopia r = copiar({a, b}, tmp / "origen", tmp / "archivo/destino");
    // One failure for the destination as a whole, no per-file failure, and no file started.
    ASSERT_TRUE(r.falloDestino);
    EXPECT_EQ(motivoDe(*r.falloDestino), "Una parte de la ruta no es una carpeta");
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_TRUE(empezados.empty());
}

// A drive that is not connected: its path is not made on the system's disk.
TEST_F(CopiaTest, SinLaCarpetaQueContieneElDestinoNoSeEscribeNada)
{
    const std::string a = tmp.escribir("origen/a", "a");
    tmp.carpeta("media");
    // Neither RESPALDO nor fotos exists; a doubled or trailing slash does not change that.
    for (const char* destino : {"media/RESPALDO/fotos", "media/RESPALDO//fotos/"}) {
        const ResumenCopia r = copiar({a}, tmp / "origen", tmp / destino);
        ASSERT_TRUE(r.falloDestino) << destino;
        EXPECT_EQ(motivoDe(*r.falloDestino), "No existe la carpeta que la contiene; puede que el disco no esté conectado.");
        // media stays empty: RESPALDO is not created to make room for the destination.
        EXPECT_TRUE(std::filesystem::is_empty(tmp / "media")) << destino;
        EXPECT_TRUE(empezados.empty());
    }
    // The destination itself is made, whatever separators end its text.
    EXPECT_EQ(copiar({a}, tmp / "origen", tmp / "media/fotos//").copiados, 1u);
    EXPECT_EQ(leerContenido(tmp / "media/fotos/a"), "a");
}

// The destination is the source folder written another way, with "/./".
TEST_F(CopiaTest, DestinoIgualAlOrigenNiTruncaNiPreguntaYLoDice)
{
    const std::string a = tmp.escribir("origen/a.txt", "intacto");
    const std::string b = tmp.escribir("origen/sub/b.txt", "intacto");
    const ResumenCopia r = copiar({a, b}, tmp / "origen", tmp.ruta() + "/./origen");
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(r.copiados, 0u);
    // Both rows are counted as the same file: not copied, not failed, and not asked about.
    EXPECT_EQ(r.mismoArchivo, 2u);
    EXPECT_EQ(notasDeCopia(r),
              std::vector<std::string>{"Omitidos 2 archivos: el destino es el mismo archivo que el origen."});
    // The source content is intact.
    EXPECT_EQ(leerContenido(a), "intacto");
}

TEST_F(CopiaTest, DestinoDentroDelOrigenNoSeCopiaASiMismo)
{
    const std::string a = tmp.escribir("origen/a.txt", "a");
    // What an earlier copy left in the destination, listed again by the
    // scan: under its own path, and through a link into it.
    const std::string previa = tmp.escribir("origen/copia/a.txt", "a");
    tmp.escribir("origen/copia/sub/b.txt", "b");
    ASSERT_EQ(symlink("copia/sub", (tmp / "origen/atajo").c_str()), 0);
    modo = ModoReemplazo::siempre; // copia/a.txt may well be up to date
    // Three rows: a.txt is copied, copia/a.txt lies in the destination, and atajo/b.txt reaches
    // the destination through a link. Only the first counts.
    const ResumenCopia r = copiar({a, previa, tmp / "origen/atajo/b.txt"}, tmp / "origen", tmp / "origen/copia");
    // Nothing was made for the link, nor a copy of copia inside itself.
    EXPECT_FALSE(existe(tmp / "origen/copia/atajo"));
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_FALSE(existe(tmp / "origen/copia/copia"));
    EXPECT_EQ(notasDeCopia(r), std::vector<std::string>{
                                   "La carpeta de destino está dentro de la de origen: sus archivos no se copian otra vez."});
}

TEST_F(CopiaTest, OrigenDentroDelDestinoNoSeSobreescribe)
{
    const std::string propio = tmp.escribir("p/s/f", "ORIGINAL");
    const std::string interior = tmp.escribir("p/s/s/f", "interior");
    const std::string otro = tmp.escribir("p/s/g", "g");
    // The source p/s lies inside the destination p. Row s/f would land on p/s/f, which is the
    // source's own file f.
    const ResumenCopia r = copiar({propio, interior, otro}, tmp / "p/s", tmp / "p");
    EXPECT_EQ(leerContenido(propio), "ORIGINAL");
    EXPECT_EQ(leerContenido(interior), "interior");
    // The two rows whose targets lie outside the source are copied.
    EXPECT_EQ(leerContenido(tmp / "p/f"), "ORIGINAL");
    EXPECT_EQ(leerContenido(tmp / "p/g"), "g");
    EXPECT_EQ(r.copiados, 2u);
    EXPECT_EQ(notasDeCopia(r), std::vector<std::string>{
                                   "La carpeta de origen está dentro de la de destino: no se escribe nada dentro de ella."});
}

// The source reached through a bind mount of a folder below the destination:
// walking ".." from the mount's top leaves the mount, so each folder the copy
// opens below the destination is told by its identity.
TEST_F(CopiaTest, OrigenMontadoDentroDelDestinoNoSeSobreescribe)
{
    // Bind mounts need root; otherwise the test is skipped.
    if (geteuid() != 0)
        GTEST_SKIP() << "mount --bind requiere root";
    tmp.escribir("R/fotos/playa.jpg", "ORIGINAL");
    tmp.escribir("R/fotos/fotos/playa.jpg", "más hondo");
    const std::string montado = tmp.carpeta("M");
    // M now shows R/fotos, so M/fotos/playa.jpg maps to R/fotos/playa.jpg, the very file that
    // M/playa.jpg names.
    if (mount((tmp / "R/fotos").c_str(), montado.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "mount --bind no se pudo hacer: " << std::strerror(errno);
    const ResumenCopia r = copiar({montado + "/playa.jpg", montado + "/fotos/playa.jpg"}, montado, tmp / "R");
    // Unmounted right after the copy, before any assertion could end the test early.
    umount2(montado.c_str(), MNT_DETACH);
    EXPECT_EQ(leerContenido(tmp / "R/fotos/playa.jpg"), "ORIGINAL");
    EXPECT_EQ(leerContenido(tmp / "R/playa.jpg"), "ORIGINAL");
    EXPECT_EQ(r.copiados, 1u);
    EXPECT_TRUE(r.fallos.empty());
    EXPECT_EQ(notasDeCopia(r), std::vector<std::string>{
                                   "La carpeta de origen está dentro de la de destino: no se escribe nada dentro de ella."});
}

// Sets or clears the attributes of a path (chattr); false where the file
// system has none.
bool fijarAtributos(const std::string& ruta, int banderas)
{
    // O_NONBLOCK keeps the open from waiting if the path is a FIFO.
    const int abierto = open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // FS_IOC_SETFLAGS replaces the whole flag word, so 0 clears every flag.
    const bool hecho = abierto >= 0 && ioctl(abierto, FS_IOC_SETFLAGS, &banderas) == 0;
    if (abierto >= 0)
        close(abierto);
    return hecho;
}

// Root may do anything but change a file marked immutable or append-only:
// the failure names the attribute, not a permission.
TEST_F(CopiaTest, DestinoInmutableOSoloParaAgregarLoDice)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "chattr +i requiere root";
    const struct {
        std::string nombre, motivo;
    } casos[] = {
        {"inmutable", "El destino está marcado como inmutable (chattr +i)."},
        {"agregar", "El destino solo admite agregar datos (chattr +a)."},
        {"carpeta/nuevo", "El destino está marcado como inmutable (chattr +i)."}, // a new file in a marked folder
    };
    std::vector<std::string> rutas;
    for (const auto& caso : casos)
        rutas.push_back(tmp.escribir("origen/" + caso.nombre, "nuevo"));
    tmp.escribir("destino/inmutable", "viejo");
    tmp.escribir("destino/agregar", "viejo");
    tmp.carpeta("destino/carpeta");
    // The first flag set also probes whether the file system supports the flags.
    if (!fijarAtributos(tmp / "destino/inmutable", FS_IMMUTABLE_FL))
        GTEST_SKIP() << "el sistema de archivos de la carpeta temporal no admite chattr";
    ASSERT_TRUE(fijarAtributos(tmp / "destino/agregar", FS_APPEND_FL));
    ASSERT_TRUE(fijarAtributos(tmp / "destino/carpeta", FS_IMMUTABLE_FL));
    modo = ModoReemplazo::siempre; // the old files may have the new ones' size and time
    const ResumenCopia r = copiar(rutas, tmp / "origen", tmp / "destino");
    // Flags are cleared before any assertion, so the files can be removed later even if the test
    // stops early.
    for (const char* marcado : {"destino/inmutable", "destino/agregar", "destino/carpeta"})
        fijarAtributos(tmp / marcado, 0);
    // One failure per case. No order is assumed, so each is found by its source path.
    ASSERT_EQ(r.fallos.size(), std::size(casos));
    for (const auto& caso : casos) {
        const auto fallo = std::find_if(r.fallos.begin(), r.fallos.end(),
                                        [&](const FalloCopia& f) { return f.ruta == tmp / ("origen/" + caso.nombre); });
        ASSERT_NE(fallo, r.fallos.end()) << caso.nombre;
        EXPECT_EQ(motivoDe(fallo->error), caso.motivo) << caso.nombre;
    }
    EXPECT_EQ(leerContenido(tmp / "destino/inmutable"), "viejo");
    EXPECT_EQ(leerContenido(tmp / "destino/agregar"), "viejo");
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

// Run as root, copies keep their source's owner and group, and so their
// setuid, setgid and sticky bits.
TEST_F(CopiaTest, ComoRootArchivosYCarpetasConservanSuDueno)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "hace falta ser root para dar el archivo a otro dueño";
    const std::string ajeno = tmp.escribir("origen/casa/ajeno", "programa");
    // Numeric ids other than root's; the copy is expected to reproduce them.
    ASSERT_EQ(chown(ajeno.c_str(), 65534, 65534), 0);
    // Setuid, setgid and sticky bits on top of 0755.
    ASSERT_EQ(chmod(ajeno.c_str(), 07755), 0);
    // The folder gets another owner and group, which are checked on the copied folder too.
    ASSERT_EQ(chown((tmp / "origen/casa").c_str(), 65534, 100), 0);
    const std::string otroGrupo = tmp.escribir("origen/otro-grupo", "programa");
    // Owned by root, with another group, and with setuid plus setgid.
    ASSERT_EQ(chown(otroGrupo.c_str(), 0, 65534), 0);
    ASSERT_EQ(chmod(otroGrupo.c_str(), 06755), 0);
    const ResumenCopia r = copiar({ajeno, otroGrupo}, tmp / "origen", tmp / "destino");
    ASSERT_EQ(r.copiados, 2u);
    const struct stat copiaAjena = estado(tmp / "destino/casa/ajeno"), casa = estado(tmp / "destino/casa"),
                      copiaOtroGrupo = estado(tmp / "destino/otro-grupo");
    EXPECT_EQ(std::make_tuple(copiaAjena.st_uid, copiaAjena.st_gid, copiaAjena.st_mode & 07777),
              std::make_tuple(65534u, 65534u, 07755u));
    EXPECT_EQ(std::make_tuple(casa.st_uid, casa.st_gid), std::make_tuple(65534u, 100u));
    EXPECT_EQ(std::make_tuple(copiaOtroGrupo.st_gid, copiaOtroGrupo.st_mode & 07777), std::make_tuple(65534u, 06755u));
}

// Where the destination keeps another owner than the source's, the copy
// must not become setuid or setgid for that owner.
TEST(ModoDeCopia, ElDuenoDistintoNoRecibeSetuidNiSetgid)
{
    CarpetaTemporal tmp;
    // A file created by the test, so its owner and group are the current ones.
    const int copia = open(tmp.escribir("copia").c_str(), O_RDONLY | O_CLOEXEC);
    struct stat suya {};
    ASSERT_EQ(fstat(copia, &suya), 0);
    // modoDeCopia takes the source's stat and the copy's descriptor. With a different owner, 07755
    // becomes 0755; with the same owner and group, 07755 is kept; with a different group, 06755
    // becomes 04755; a plain 0640 is unchanged.
    const struct {
        uid_t dueno;
        gid_t grupo;
        mode_t modo, esperado;
    } casos[] = {
        {suya.st_uid + 1, suya.st_gid, 07755, 0755},
        {suya.st_uid, suya.st_gid, 07755, 07755},
        {suya.st_uid, suya.st_gid + 1, 06755, 04755},
        {suya.st_uid, suya.st_gid, 0640, 0640},
    };
    for (const auto& caso : casos) {
        struct stat origen {};
        origen.st_uid = caso.dueno;
        origen.st_gid = caso.grupo;
        // S_IFREG marks the fake source as a regular file.
        origen.st_mode = S_IFREG | caso.modo;
        EXPECT_EQ(modoDeCopia(origen, copia), caso.esperado) << std::oct << caso.modo;
    }
    close(copia);
}

// A private folder stays private; a folder without the owner's writing gets
// that mode only once its files are in it.
TEST_F(CopiaTest, CarpetasConElModoDeSuOrigen)
{
    // Run as root, the test copies as an ordinary user, in folders of hers.
    const bool comoRoot = geteuid() == 0;
    // The temporary root is opened to others, so a second user can reach the folders.
    ASSERT_EQ(chmod(tmp.ruta().c_str(), 0755), 0);
    tmp.carpeta("origen");
    ASSERT_TRUE(!comoRoot || chown((tmp / "origen").c_str(), 65534, 65534) == 0);
    std::string diario, fijo;
    {
        // Files and modes made while this object lives are made as that other user.
        const ComoOtroUsuario otro;
        diario = tmp.escribir("origen/privado/diario.txt", "secreto");
        fijo = tmp.escribir("origen/fija/dentro/f", "f");
        // 0700 must stay private in the copy. 0555 lacks owner write, so the copy can apply it
        // only after writing fija/dentro/f.
        ASSERT_EQ(chmod((tmp / "origen/privado").c_str(), 0700), 0);
        ASSERT_EQ(chmod((tmp / "origen/fija").c_str(), 0555), 0);
    }
    tmp.carpeta("destino");
    ASSERT_TRUE(!comoRoot || chown((tmp / "destino").c_str(), 65534, 65534) == 0);
    ResumenCopia r;
    {
        // The copy runs as that user too, so it needs owner write on destino/fija until its files
        // are in.
        const ComoOtroUsuario otro;
        r = copiar({diario, fijo}, tmp / "origen", tmp / "destino");
    }
    EXPECT_EQ(r.copiados, 2u);
    EXPECT_TRUE(r.fallos.empty()) << motivoDe(r.fallos.front().error);
    EXPECT_EQ(estado(tmp / "destino/privado").st_mode & 07777, 0700u);
    EXPECT_EQ(estado(tmp / "destino/fija").st_mode & 07777, 0555u);
    EXPECT_EQ(leerContenido(tmp / "destino/fija/dentro/f"), "f");
    // Owner write is put back on both, so the folders can be emptied afterwards.
    chmod((tmp / "origen/fija").c_str(), 0755);
    chmod((tmp / "destino/fija").c_str(), 0755);
}

// An access list (group::r--, mask::rw-) and a user attribute go with the
// copy; the temporaries' mark does not.
TEST_F(CopiaTest, ListaDeAccesoYAtributosDeUsuarioViajanConLaCopia)
{
    const std::string archivo = tmp.escribir("origen/sub/nota.txt", "texto");
    // Skipped where user attributes are not supported.
    if (setxattr(archivo.c_str(), "user.nota", "importante", 10, 0) != 0)
        GTEST_SKIP() << "la carpeta temporal no admite atributos extendidos";
    // The kernel's form of an access list: a version, then tag, permissions, id.
    struct Entrada {
        std::uint16_t etiqueta, permisos;
        std::uint32_t id;
    };
    // Written as the raw attribute value: the version first, then the four entries.
    struct {
        std::uint32_t version = 2;
        Entrada entradas[4] = {{0x01, 6, ~0u}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    } lista;
    if (setxattr(archivo.c_str(), "system.posix_acl_access", &lista, sizeof lista, 0) != 0)
        GTEST_SKIP() << "la carpeta temporal no admite listas de acceso";
    // A user attribute on the folder, to check that folders carry theirs too.
    ASSERT_EQ(setxattr((tmp / "origen/sub").c_str(), "user.carpeta", "c", 1, 0), 0);
    const ResumenCopia r = copiarUno("sub/nota.txt");
    ASSERT_EQ(r.copiados, 1u);
    // Returns the attribute's value, or "(ninguno)" when getxattr fails, as it does for an absent
    // attribute.
    const auto atributo = [](const std::string& ruta, const char* nombre) {
        char valor[256] = {};
        const ssize_t largo = getxattr(ruta.c_str(), nombre, valor, sizeof valor);
        return largo < 0 ? std::string("(ninguno)") : std::string(valor, static_cast<std::size_t>(largo));
    };
    const std::string copia = tmp / "destino/sub/nota.txt";
    EXPECT_EQ(atributo(copia, "user.nota"), "importante");
    // The copy's access list equals the source's, byte for byte.
    EXPECT_EQ(atributo(copia, "system.posix_acl_access"), atributo(archivo, "system.posix_acl_access"));
    EXPECT_EQ(estado(copia).st_mode & 0777, 0664u); // the mask shows as the group's bits
    EXPECT_EQ(atributo(copia, "user.tarvelo"), "(ninguno)");
    EXPECT_EQ(atributo(tmp / "destino/sub", "user.carpeta"), "c");
}

TEST_F(CopiaTest, OrigenQueCambiaDuranteLaCopiaNoQuedaComoCopiado)
{
    // 3 MiB each; encoge already has an older copy in the destination.
    const std::string crece = tmp.escribir("origen/crece", std::string(3 << 20, 'c'));
    const std::string encoge = tmp.escribir("origen/encoge", std::string(3 << 20, 'e'));
    tmp.escribir("destino/encoge", "version anterior");
    for (const std::string& ruta : {crece, encoge}) {
        avances.clear();
        alAvanzar = [&] {
            // Acts at the first progress report only.
            if (avances.size() != 1)
                return;
            if (ruta == crece) {
                // crece gains 3 bytes; encoge is cut to 1 MiB.
                const int archivo = open(ruta.c_str(), O_WRONLY | O_APPEND);
                ASSERT_EQ(write(archivo, "mas", 3), 3);
                close(archivo);
            } else {
                ASSERT_EQ(truncate(ruta.c_str(), 1 << 20), 0);
            }
        };
        const ResumenCopia r = copiar({ruta}, tmp / "origen", tmp / "destino");
        // Both are failures with the same reason; crece leaves no file and encoge keeps its old
        // content.
        ASSERT_EQ(r.fallos.size(), 1u) << ruta;
        EXPECT_EQ(motivoDe(r.fallos[0].error), "El archivo de origen cambió durante la copia.");
        EXPECT_EQ(r.copiados, 0u);
    }
    EXPECT_FALSE(existe(tmp / "destino/crece"));
    EXPECT_EQ(leerContenido(tmp / "destino/encoge"), "version anterior");
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST_F(CopiaTest, DetenerAbandonaElArchivoEnCursoYConservaLoTerminado)
{
    const std::string a = tmp.escribir("origen/a", "a completo");
    const std::string nuevo = tmp.escribir("origen/nuevo", std::string(3 << 20, 'n'));
    const std::string viejo = tmp.escribir("origen/viejo", std::string(3 << 20, 'v'));
    const std::string despues = tmp.escribir("origen/despues", "d");
    tmp.escribir("destino/a", "a anterior");
    tmp.escribir("destino/viejo", "version anterior");
    modo = ModoReemplazo::siempre; // a, up to date after the first round, is written again
    // In the nuevo round the interrupted file had no earlier copy; in the viejo round it replaces
    // one.
    for (const std::string& enCurso : {nuevo, viejo}) {
        // The stop comes after the first chunk of the large file.
        bool parar = false;
        detener = [&] { return parar; };
        // Set once the file started last is the large one, so the stop is seen right after its
        // first chunk.
        alAvanzar = [&] { parar = parar || empezados.back().second == enCurso; };
        empezados.clear();
        // a is done before the stop; despues never starts.
        const ResumenCopia r = copiar({a, enCurso, despues}, tmp / "origen", tmp / "destino");
        EXPECT_TRUE(r.detenida);
        EXPECT_EQ(r.copiados, 1u) << enCurso;
        EXPECT_TRUE(r.fallos.empty());
    }
    EXPECT_EQ(leerContenido(tmp / "destino/a"), "a completo"); // a replacement already written is put in place
    EXPECT_FALSE(existe(tmp / "destino/nuevo"));
    // The abandoned files leave nothing new: nuevo is absent and viejo is unchanged.
    EXPECT_EQ(leerContenido(tmp / "destino/viejo"), "version anterior");
    EXPECT_FALSE(existe(tmp / "destino/despues"));
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST_F(CopiaTest, TemporalesViejosSeQuitanYLosAjenosOUsadosNo)
{
    tmp.escribir("origen/sub/a", "a");
    // viejo is marked and not locked. enUso is marked and locked. ajeno's name is not of the
    // temporaries' shape. parecido has that shape but no mark.
    const std::string viejo = tmp.escribir("destino/sub/.tarvelo-temporal-0123456789ab", "resto de una copia matada");
    const std::string enUso = tmp.escribir("destino/sub/.tarvelo-temporal-enuso0000000", "otra copia lo escribe");
    const std::string ajeno = tmp.escribir("destino/sub/.tarvelo-temporal-mio", "del usuario");
    const std::string parecido = tmp.escribir("destino/sub/.tarvelo-temporal-aaaaaaaaaaaa", "del usuario, sin marca");
    // What the copy marks its temporaries with, where the file system keeps it.
    const bool conMarcas = setxattr(viejo.c_str(), "user.tarvelo", "temporal", 8, 0) == 0;
    setxattr(enUso.c_str(), "user.tarvelo", "temporal", 8, 0);
    // An exclusive flock held during the copy marks the file as in use.
    const int bloqueado = open(enUso.c_str(), O_RDONLY);
    ASSERT_EQ(flock(bloqueado, LOCK_EX), 0);
    EXPECT_EQ(copiarUno("sub/a").copiados, 1u);
    EXPECT_FALSE(existe(viejo));
    EXPECT_TRUE(existe(enUso));
    EXPECT_TRUE(existe(ajeno));
    // The unmarked look-alike stays where marks are supported, and is removed where they are not.
    EXPECT_EQ(existe(parecido), conMarcas);
    // Releases the lock.
    close(bloqueado);
    // A copy, new or replacing, never keeps the mark: the look-alike stays a
    // user's file in every later run.
    if (conMarcas) {
        // A source file named like a temporary, plus an existing a of another length, so that both
        // a new copy and a replacement are checked.
        tmp.escribir("origen/sub/.tarvelo-temporal-bbbbbbbbbbbb", "del usuario");
        tmp.escribir("destino/sub/a", "anterior, de otro largo");
        copiar({tmp / "origen/sub/a", tmp / "origen/sub/.tarvelo-temporal-bbbbbbbbbbbb"}, tmp / "origen", tmp / "destino");
        for (const char* nombre : {"destino/sub/a", "destino/sub/.tarvelo-temporal-bbbbbbbbbbbb"}) {
            // getxattr fails, so neither copy carries the mark.
            char marca[16];
            EXPECT_LT(getxattr((tmp / nombre).c_str(), "user.tarvelo", marca, sizeof marca), 0) << nombre;
        }
    }
}

TEST_F(CopiaTest, EscrituraQueFallaAMitadDejaElArchivoViejo)
{
    tmp.escribir("origen/grande", std::string(3 << 20, 'n'));
    tmp.escribir("destino/grande", "version anterior");
    // In a child limited to 1 MiB per file, the copy's writes fail midway.
    const pid_t hijo = fork();
    if (hijo == 0) {
        // Ignoring SIGXFSZ makes a write past the limit return an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{1 << 20, 1 << 20};
        // 1 << 20 bytes as both the soft and the hard limit.
        setrlimit(RLIMIT_FSIZE, &limite);
        const ResumenCopia r = copiarUno("grande");
        // _exit ends the child without running the test framework's teardown; the exit code is 0
        // only for the one expected failure.
        _exit(r.fallos.size() == 1 && motivoDe(r.fallos[0].error) == "El archivo es demasiado grande para el destino" ? 0 : 1);
    }
    int salida = -1;
    // The parent waits for the exit code, then checks that the old file remains and no temporary
    // does.
    waitpid(hijo, &salida, 0);
    EXPECT_TRUE(WIFEXITED(salida) && WEXITSTATUS(salida) == 0);
    EXPECT_EQ(leerContenido(tmp / "destino/grande"), "version anterior");
    EXPECT_EQ(temporalesEn(tmp / "destino"), 0u);
}

TEST_F(CopiaTest, ArchivoDispersoDeMasDeCuatroGiBEntero)
{
    const std::string origen = tmp.escribir("origen/disperso.img", "inicio");
    // 5,000,000,000 bytes exceeds 4 GiB (4,294,967,296), so sizes and offsets must not be cut to
    // 32 bits; truncate leaves a hole between the two written parts.
    ASSERT_EQ(truncate(origen.c_str(), 5'000'000'000), 0);
    {
        const int archivo = open(origen.c_str(), O_WRONLY);
        // "fin" fills the last 3 bytes: 5,000,000,000 − 3 = 4,999,999,997.
        ASSERT_EQ(pwrite(archivo, "fin", 3, 4'999'999'997), 3);
        close(archivo);
    }
    ASSERT_EQ(copiarUno("disperso.img").copiados, 1u);
    EXPECT_EQ(estado(tmp / "destino/disperso.img").st_size, 5'000'000'000);
    const int archivo = open((tmp / "destino/disperso.img").c_str(), O_RDONLY);
    char inicio[6] = {}, fin[3] = {};
    EXPECT_EQ(pread(archivo, inicio, 6, 0), 6);
    EXPECT_EQ(pread(archivo, fin, 3, 4'999'999'997), 3);
    close(archivo);
    EXPECT_EQ(std::string(inicio, 6), "inicio");
    EXPECT_EQ(std::string(fin, 3), "fin");
}

TEST_F(CopiaTest, NombresRarosByteAByte)
{
    // Names are taken byte for byte: one with bytes that are not UTF-8, one with a newline, one
    // with non-ASCII letters. Each name is also its file's content.
    for (const std::string& nombre : {std::string("no-utf8-\xff\xfe"), std::string("con\nsalto"), std::string("ñandú")}) {
        tmp.escribir("origen/" + nombre, nombre);
        ASSERT_EQ(copiarUno(nombre).copiados, 1u) << nombre;
        EXPECT_EQ(leerContenido(tmp / ("destino/" + nombre)), nombre);
    }
}

TEST_F(CopiaTest, ReemplazarMuchosEnGruposDejaTodoNuevo)
{
    std::vector<std::string> rutas;
    // 1100 files over 7 folders, each replacing an existing one.
    for (int i = 0; i < 1100; ++i) {
        const std::string nombre = "d" + std::to_string(i % 7) + "/f" + std::to_string(i);
        rutas.push_back(tmp.escribir("origen/" + nombre, "nuevo " + std::to_string(i)));
        tmp.escribir("destino/" + nombre, "viejo");
    }
    const ResumenCopia r = copiar(rutas, tmp / "origen", tmp / "destino");
    EXPECT_EQ(r.copiados, 1100u);
    EXPECT_TRUE(r.fallos.empty());
    // Every 99th file is checked: 0, 99, 198 and so on.
    for (int i = 0; i < 1100; i += 99)
        EXPECT_EQ(leerContenido(tmp / ("destino/d" + std::to_string(i % 7) + "/f" + std::to_string(i))),
                  "nuevo " + std::to_string(i));
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(temporalesEn(tmp / ("destino/d" + std::to_string(d))), 0u);
}

// The rows of a scan, their folders noted in vistas.
std::vector<std::string> buscarEn(const std::string& carpeta, CarpetasVistas& vistas)
{
    // The scan's rows, sorted so their order does not depend on the directory.
    std::vector<std::string> rutas;
    // The context holds the POSIX file system, two small callbacks, instanteActual, and a sink
    // that keeps each row's path.
    ContextoBusqueda contexto{sistemaArchivosPosix(), [] { return 0; }, instanteActual,
                              [&](FilaResultado&& fila) { rutas.push_back(std::move(fila.ruta)); }, [] {}};
    contexto.carpetasVistas = &vistas;
    EXPECT_TRUE(buscarArchivos(contexto, carpeta, 1));
    std::sort(rutas.begin(), rutas.end());
    return rutas;
}

// A folder swapped after the scan (for a link to another folder, or for
// another folder) is not read: its files fail, the others are copied.
TEST_F(CopiaTest, CarpetaCambiadaDesdeLaBusquedaNoSeLee)
{
    // In the true round, sub becomes a link to ajena; in the false round, sub becomes another
    // folder.
    for (const bool enlace : {true, false}) {
        const std::string origen = tmp.carpeta(enlace ? "origen1" : "origen2");
        tmp.escribir("ajena/b.txt", "secreto");
        // substr drops the temporary root and its slash, giving the relative path escribir takes.
        tmp.escribir(origen.substr(tmp.ruta().size() + 1) + "/a.txt", "a");
        tmp.escribir(origen.substr(tmp.ruta().size() + 1) + "/sub/b.txt", "b");
        // The scan notes origen and origen/sub in vistas.
        const std::vector<std::string> rutas = buscarEn(origen, vistas);
        ASSERT_EQ(rutas.size(), 2u);
        // Made while the old one still is, the other folder has another node.
        const std::string otra = origen + "/otra";
        if (enlace)
            std::filesystem::create_directory_symlink(tmp / "ajena", otra);
        else
            tmp.escribir(otra.substr(tmp.ruta().size() + 1) + "/b.txt", "otra");
        // The old sub is removed and the replacement is renamed into its place.
        std::filesystem::remove_all(origen + "/sub");
        std::filesystem::rename(otra, origen + "/sub");
        const std::string destino = origen + "-copia";
        const ResumenCopia r = copiar(rutas, origen, destino);
        // a.txt is still copied; sub/b.txt fails, and nothing is read from the new sub.
        EXPECT_EQ(r.copiados, 1u);
        ASSERT_EQ(r.fallos.size(), 1u);
        EXPECT_EQ(r.fallos[0].ruta, origen + "/sub/b.txt");
        EXPECT_EQ(motivoDe(r.fallos[0].error), "La carpeta de origen cambió durante la copia.");
        EXPECT_FALSE(existe(destino + "/sub/b.txt"));
    }
}

TEST_F(CopiaTest, RespuestasParaTodosYArchivosAlDia)
{
    std::vector<std::string> rutas;
    for (const char* nombre : {"a", "b", "c", "d", "e"}) {
        // Five files of 7 bytes ("nuevo a" and so on) over old ones of 5.
        rutas.push_back(tmp.escribir(std::string("origen/") + nombre, std::string("nuevo ") + nombre));
        tmp.escribir(std::string("destino/") + nombre, "viejo");
    }
    // "al-dia" has the size and time (to the nanosecond, as this destination
    // keeps them) of its source; "otra-hora" only the size.
    rutas.push_back(tmp.escribir("origen/al-dia", "igual"));
    fijarModificado(rutas.back(), {1'600'000'000, 500});
    fijarModificado(tmp.escribir("destino/al-dia", "otro!"), {1'600'000'000, 500});
    rutas.push_back(tmp.escribir("origen/otra-hora", "igual"));
    fijarModificado(rutas.back(), {1'600'000'000, 0});
    fijarModificado(tmp.escribir("destino/otra-hora", "otro!"), {1'600'000'001, 0});
    // a gets Sí and b gets No. c gets Sí to all, which also covers d, e and otra-hora without
    // asking.
    respuestas = {Reemplazo::si, Reemplazo::no, Reemplazo::siATodo};
    const ResumenCopia r = copiar(rutas, tmp / "origen", tmp / "destino");
    EXPECT_EQ(preguntas, (std::vector<std::string>{tmp / "destino/a", tmp / "destino/b", tmp / "destino/c"}));
    // Copied: a, c, d, e and otra-hora, so 4 × 7 + 5 = 33 bytes. Kept: b. Up to date: al-dia, even
    // though its content differs.
    EXPECT_EQ(r.copiados, 5u);
    EXPECT_EQ(r.omitidos, 1u);
    EXPECT_EQ(r.alDia, 1u);
    EXPECT_EQ(leerContenido(tmp / "destino/b"), "viejo");
    EXPECT_EQ(leerContenido(tmp / "destino/e"), "nuevo e");
    EXPECT_EQ(leerContenido(tmp / "destino/al-dia"), "otro!");
    EXPECT_EQ(leerContenido(tmp / "destino/otra-hora"), "igual");
    // a's question reports 5 bytes existing and 7 new.
    EXPECT_EQ(existentes[0].tamanoExistente, 5);
    EXPECT_EQ(existentes[0].tamanoNuevo, 7);
    EXPECT_EQ(textoResumen(r, rutas.size(), ","), "Copiados 5 de 7 archivos (33 bytes). Al día: 1. Conservados: 1.");

    preguntas.clear();
    // Copied files are up to date now; only the kept one is asked about.
    respuestas = {Reemplazo::noATodo};
    // Now a, c, d, e, al-dia and otra-hora are up to date (6); b is asked about and kept by No to
    // all.
    const ResumenCopia otraVez = copiar(rutas, tmp / "origen", tmp / "destino");
    EXPECT_EQ(otraVez.alDia, 6u);
    EXPECT_EQ(otraVez.omitidos, 1u);
    EXPECT_EQ(preguntas, std::vector<std::string>{tmp / "destino/b"});
    respuestas = {Reemplazo::cancelar};
    // Cancel at b's question ends the copy with nothing copied.
    const ResumenCopia cancelada = copiar(rutas, tmp / "origen", tmp / "destino");
    EXPECT_TRUE(cancelada.detenida);
    EXPECT_EQ(textoResumen(cancelada, rutas.size(), ","), "Copia cancelada: 0 de 7 archivos copiados.");
}

TEST_F(CopiaTest, PocosDescriptoresNoHacenFallarAlGrupo)
{
    std::vector<std::string> rutas;
    // 120 replacements over 10 folders.
    for (int i = 0; i < 120; ++i) {
        const std::string nombre = "d" + std::to_string(i % 10) + "/f" + std::to_string(i);
        rutas.push_back(tmp.escribir("origen/" + nombre, "nuevo"));
        tmp.escribir("destino/" + nombre, "anterior");
    }
    // In a child that may open only 40 files, a group of replacements runs
    // out of descriptors: it is put in place early and the copy goes on.
    const pid_t hijo = fork();
    if (hijo == 0) {
        // 40 descriptors, as both the soft and the hard limit.
        const rlimit limite{40, 40};
        setrlimit(RLIMIT_NOFILE, &limite);
        const ResumenCopia r = copiar(rutas, tmp / "origen", tmp / "destino");
        // The exit code is 0 only if all 120 were copied without failure.
        _exit(r.copiados == rutas.size() && r.fallos.empty() ? 0 : 1);
    }
    int salida = -1;
    waitpid(hijo, &salida, 0);
    EXPECT_TRUE(WIFEXITED(salida) && WEXITSTATUS(salida) == 0);
    EXPECT_EQ(leerContenido(tmp / "destino/d3/f113"), "nuevo");
}

// The paths handed in turn to the copy's threads, one at a time, so the
// files of a folder go to every thread.
class RutasEnTurno {
public:
    // Keeps a reference, so the vector must outlive this object.
    explicit RutasEnTurno(const std::vector<std::string>& rutas) : rutas_(rutas) {}
    bool operator()(std::vector<std::string>& rutas)
    {
        // Locked because the copy's threads may call it at the same time.
        const std::lock_guard cierre(mutex_);
        // Returns false once every path has been handed out.
        if (siguiente_ == rutas_.size())
            return false;
        rutas.assign(1, rutas_[siguiente_++]);
        return true;
    }
    // Also locked, since detener reads it from the copy's threads.
    std::size_t tomadas()
    {
        const std::lock_guard cierre(mutex_);
        return siguiente_;
    }

private:
    const std::vector<std::string>& rutas_;
    std::mutex mutex_;
    std::size_t siguiente_ = 0;
};

// The copy on several threads: the same files, contents, counts and
// failures as one copy after the other, folders made by two threads at
// once included; a stop leaves only whole files.
TEST_F(CopiaTest, EnParaleloComoUnaTrasOtra)
{
    std::vector<std::string> rutas;
    // 8 folders × 40 files = 320, with file i holding i × 100 bytes.
    for (int carpeta = 0; carpeta < 8; ++carpeta)
        for (int i = 0; i < 40; ++i)
            rutas.push_back(tmp.escribir("origen/c" + std::to_string(carpeta) + "/sub/f" + std::to_string(i),
                                         std::string(static_cast<std::size_t>(i * 100), 'a' + carpeta)));
    // Plus a missing path and a FIFO, giving one failure and one file that is not regular.
    rutas.push_back(tmp / "origen/no-existe");
    ASSERT_EQ(mkfifo((tmp / "origen/tuberia").c_str(), 0644), 0);
    rutas.push_back(tmp / "origen/tuberia");
    // In c3, every fourth file (10 of 40) already exists, plus a marked leftover temporary.
    const auto conExistentes = [&](const std::string& destino) {
        for (int i = 0; i < 40; i += 4)
            tmp.escribir(destino + "/c3/sub/f" + std::to_string(i), "viejo");
        // The remains of a killed copy: removed once, whichever thread comes first.
        const std::string viejo = tmp.escribir(destino + "/c3/sub/.tarvelo-temporal-0123456789ab", "resto");
        setxattr(viejo.c_str(), "user.tarvelo", "temporal", 8, 0);
    };
    // Failures are sorted, since thread order varies; the tuple is printed so that a mismatch
    // shows both sides.
    const auto resumenDe = [](const ResumenCopia& r) {
        std::vector<std::string> fallos;
        for (const FalloCopia& fallo : r.fallos)
            fallos.push_back(fallo.ruta + ": " + motivoDe(fallo.error));
        std::sort(fallos.begin(), fallos.end());
        return testing::PrintToString(
            std::make_tuple(r.copiados, r.omitidos, r.noComunes, r.bytesCopiados, r.detenida, fallos));
    };
    for (const Reemplazo respuesta : {Reemplazo::siATodo, Reemplazo::noATodo}) {
        const std::string sucesiva = tmp / "sucesiva", paralela = tmp / "paralela";
        std::filesystem::remove_all(sucesiva);
        std::filesystem::remove_all(paralela);
        conExistentes("sucesiva");
        conExistentes("paralela");
        AvisosCopia avisos;
        // The same answer for every question.
        avisos.reemplazar = [respuesta](const ArchivoExistente&) { return respuesta; };
        avisos.progreso = [](std::int64_t, std::int64_t) {};
        // One pass on a single thread, as the reference.
        const ResumenCopia una = copiarArchivos(rutas, tmp / "origen", sucesiva, avisos);
        RutasEnTurno enTurno(rutas);
        // Four threads, with paths handed out one at a time.
        const ResumenCopia varias = copiarEnParalelo([&](std::vector<std::string>& rutas) { return enTurno(rutas); }, 4,
                                                     tmp / "origen", paralela, avisos);
        EXPECT_EQ(resumenDe(varias), resumenDe(una));
        EXPECT_EQ(varias.fallos.size(), 1u);
        EXPECT_EQ(varias.noComunes, 1u);
        for (const std::string& ruta : rutas) {
            const std::string relativa = ruta.substr((tmp / "origen/").size());
            // Only c* rows have copies; the missing path and the FIFO have none.
            if (relativa.starts_with("c")) {
                EXPECT_EQ(leerContenido(paralela + "/" + relativa), leerContenido(sucesiva + "/" + relativa)) << relativa;
            }
        }
        for (int carpeta = 0; carpeta < 8; ++carpeta)
            EXPECT_EQ(temporalesEn(paralela + "/c" + std::to_string(carpeta) + "/sub"), 0u);
    }

    // A stop: every thread ends, what was copied is whole.
    RutasEnTurno enTurno(rutas);
    AvisosCopia avisos;
    avisos.reemplazar = [](const ArchivoExistente&) { return Reemplazo::noATodo; };
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    // Stop once 50 paths have been handed out.
    avisos.detener = [&] { return enTurno.tomadas() >= 50; };
    const ResumenCopia detenida = copiarEnParalelo([&](std::vector<std::string>& rutas) { return enTurno(rutas); }, 4,
                                                   tmp / "origen", tmp / "detenida", avisos);
    EXPECT_TRUE(detenida.detenida);
    // Fewer than 50 copied, since paths already handed out may be abandoned.
    EXPECT_LT(detenida.copiados, 50u);
    std::size_t enteros = 0;
    for (const std::string& ruta : rutas) {
        const std::string copia = tmp / ("detenida/" + ruta.substr((tmp / "origen/").size()));
        if (std::filesystem::exists(copia)) {
            ++enteros;
            EXPECT_EQ(leerContenido(copia), leerContenido(ruta));
        }
    }
    // Every file present in the destination is whole and counted.
    EXPECT_EQ(enteros, detenida.copiados);
}

TEST(TextosDeCopia, FallosEnVeinteLineasYComparacion)
{
    std::vector<FalloCopia> fallos;
    // 25 failures with the same reason.
    for (int i = 0; i < 25; ++i)
        fallos.push_back({"/d/" + std::to_string(i), {EACCES, FaseCopia::destino}});
    const std::string texto = lineasDeFallos(fallos);
    EXPECT_TRUE(texto.starts_with("\n/d/0: Permiso denegado\n"));
    // 20 lines, each after a newline, then one more newline before "..."; failures 20 to 24 are
    // left out.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 21);
    EXPECT_TRUE(texto.ends_with("/d/19: Permiso denegado\n..."));
    fallos.resize(1);
    // A single failure gets no trailing "...".
    EXPECT_EQ(lineasDeFallos(fallos), "\n/d/0: Permiso denegado");

    ResumenCopia r;
    r.copiados = 2;
    r.bytesCopiados = 1536;
    r.fallos = fallos;
    // 1536 / 1024 = 1.5 KB, shown with a decimal comma.
    EXPECT_EQ(textoResumen(r, 3, ","), "Copiados 2 de 3 archivos (1,5 KB). Con errores: 1.");

    // A fixed time zone, so the times in the comparison do not depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const ConfiguracionRegional regional = regionalEspanolArgentina();
    // 1,258,291 / 1,048,576 ≈ 1.2 MB and 1,363,149 / 1,048,576 ≈ 1.3 MB.
    const ArchivoExistente existente{"/d/a", 1258291, 1363149, {1'796'911'509, 0}, {1'797'066'000, 0}};
    EXPECT_EQ(textoComparacion(existente, regional),
              "Existente: 1,2 MB, 10/12/26 14:05:09 — Nuevo: 1,3 MB, 12/12/26 09:00:00");
}

} // namespace

namespace {

TEST(AvanceCopia, BytesVelocidadYTiempoRestanteConUnRelojFalso)
{
    auto ahora = std::chrono::steady_clock::time_point{};
    // Two files of 1000 and 3000 bytes: 4000 / 1024 ≈ 3.91 KB.
    AvanceCopia avance({1000, 3000}, [&] { return ahora; });
    avance.archivo(0);
    EXPECT_EQ(avance.texto(","), "0 bytes de 3,91 KB · calculando…");
    ahora += std::chrono::seconds(2);
    avance.avance(1000);
    // 1000 bytes in 2 s is 500 bytes/s, and 3000 left / 500 = 6 s.
    EXPECT_EQ(avance.texto(","), "1000 bytes de 3,91 KB · 500 bytes/s · quedan 6 s");
    // The speed is that of the last five seconds.
    ahora += std::chrono::seconds(10);
    avance.archivo(1);
    // Ten seconds passed with no bytes, so no speed remains within the last five seconds.
    EXPECT_EQ(avance.texto(","), "1000 bytes de 3,91 KB · calculando…");
    // A file larger than the search saw never shows more done than the total.
    avance.avance(5000);
    // The second file grows to 5000 bytes, so the total is 1000 + 5000 = 6000 and 6000 / 1024 ≈
    // 5.86 KB, with done equal to total.
    EXPECT_TRUE(avance.texto(",").starts_with("5,86 KB de 5,86 KB · ")) << avance.texto(",");
    // 200 s is 3 min 20 s. 7500 s is 2 h 5 min, with the seconds dropped once hours show.
    EXPECT_EQ(textoDuracion(200), "3 min 20 s");
    EXPECT_EQ(textoDuracion(7500), "2 h 5 min");
}

} // namespace
