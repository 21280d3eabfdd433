// The copy onto the destinations people use, each a real file system
// mounted by the test: what holds on every one of them.
#include "carpetaTemporal.h"
#include "destinoReal.h"
#include "copia.h"
#include "politicaRecursos.h"
#include "tarveloCliEnHijo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <ctime>
#include <algorithm>
#include <dirent.h>
#include <ftw.h>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sched.h>
#include <set>
#include <sstream>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Corrida {
    int codigo;
    std::string errores, salida;
};

// tarvelo-cli without a terminal, as a scheduled run, started. The copy's
// child process it makes is left to this one when tarvelo-cli dies first.
pid_t lanzar(const CarpetaTemporal& tmp, std::vector<std::string> argumentos)
{
    const std::string errores = tmp / "errores", salida = tmp / "salida";
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t hijo = fork();
    if (hijo == 0) {
        setpgid(0, 0); // a group of its own: the copy's child process goes with it
        dup2(open("/dev/null", O_RDWR), 0);
        dup2(open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ejecutarTarveloCli(std::move(argumentos));
    }
    setpgid(hijo, hijo);
    return hijo;
}

Corrida esperar(const CarpetaTemporal& tmp, pid_t hijo)
{
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado), leerContenido(tmp / "errores"),
            leerContenido(tmp / "salida")};
}

// Kills the run and waits until nothing of it is left: the copy runs in a
// child of tarvelo-cli that dies a moment after it, its files still open on
// the destination (which cannot be unmounted until they are closed).
void matar(const CarpetaTemporal& tmp, pid_t hijo)
{
    kill(-hijo, SIGKILL);
    esperar(tmp, hijo);
    while (waitpid(-hijo, nullptr, 0) > 0) {
    }
}

// tarvelo-cli without a terminal, as a scheduled run.
Corrida correr(const CarpetaTemporal& tmp, std::vector<std::string> argumentos)
{
    return esperar(tmp, lanzar(tmp, std::move(argumentos)));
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

// Files of a few kilobytes, each its own content, as a first copy meets them.
std::vector<std::string> archivosNuevos(const CarpetaTemporal& tmp, int cuantos)
{
    std::vector<std::string> nombres;
    for (int i = 0; i < cuantos; ++i) {
        nombres.push_back("f" + std::to_string(i));
        tmp.escribir("origen/" + nombres.back(), std::string(4096 + i, static_cast<char>('a' + i % 26)));
    }
    return nombres;
}

// Every file under its final name holds all its data; how many there are.
std::size_t completosTrasElApagon(const CarpetaTemporal& tmp, const std::string& copia,
                                  const std::vector<std::string>& nombres)
{
    std::size_t presentes = 0;
    for (const std::string& nombre : nombres) {
        struct stat datos {};
        if (lstat((copia + "/" + nombre).c_str(), &datos) != 0)
            continue;
        ++presentes;
        EXPECT_TRUE(leerContenido(copia + "/" + nombre) == leerContenido(tmp / ("origen/" + nombre))) << nombre;
    }
    return presentes;
}

// A power loss right after the summary: every file it counts is on the disk.
TEST(DestinoReal, ApagonTrasElResumenConservaCadaArchivoCopiado)
{
    CarpetaTemporal tmp;
    DestinoReal destino(SistemaDestino::ext4, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << "ext4: " << destino.motivo();
    const std::vector<std::string> nombres = archivosNuevos(tmp, 200);
    // A folder whose mode takes away the owner's writing gets it after its
    // files: that mode too is on the disk when the summary is written.
    tmp.escribir("origen/privada/nota.txt", "nota");
    ASSERT_EQ(chmod((tmp / "origen/privada").c_str(), 0500), 0);
    const std::string copia = destino.punto() + "/copia";
    const Corrida corrida = correr(tmp, {"-d", "3", tmp / "origen", copia});
    ASSERT_EQ(corrida.codigo, 0) << corrida.errores;
    ASSERT_TRUE(corrida.errores.starts_with("Copiados 201 de 201")) << corrida.errores;
    ASSERT_TRUE(destino.apagar());
    EXPECT_EQ(completosTrasElApagon(tmp, copia, nombres), 200u);
    struct stat privada {};
    ASSERT_EQ(stat((copia + "/privada").c_str(), &privada), 0);
    EXPECT_EQ(privada.st_mode & 07777, 0500u);
}

// The regular files of a folder, by name.
std::vector<std::string> archivosEn(const std::string& carpeta)
{
    std::vector<std::string> nombres;
    DIR* listado = opendir(carpeta.c_str());
    while (const dirent* entrada = listado != nullptr ? readdir(listado) : nullptr) {
        struct stat datos {};
        if (lstat((carpeta + "/" + entrada->d_name).c_str(), &datos) == 0 && S_ISREG(datos.st_mode))
            nombres.emplace_back(entrada->d_name);
    }
    if (listado != nullptr)
        closedir(listado);
    return nombres;
}

// A power loss right after a copy whose threads each ended on a full group:
// the names that group gave are on the disk too, though no file came after.
TEST(DestinoReal, ApagonTrasGruposLlenosConservaCadaNombre)
{
    CarpetaTemporal tmp;
    DestinoReal destino(SistemaDestino::ext4, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << "ext4: " << destino.motivo();
    struct Caso {
        unsigned hilos, gruposPorHilo;
    };
    for (const Caso caso : {Caso{1, 1}, Caso{1, 2}, Caso{4, 1}}) {
        SCOPED_TRACE(std::to_string(caso.hilos) + " hilos, " + std::to_string(caso.gruposPorHilo) + " grupos llenos");
        const std::size_t porHilo = temporalesPorGrupo(caso.hilos) * caso.gruposPorHilo;
        const std::string carpeta = "copia" + std::to_string(caso.hilos) + std::to_string(caso.gruposPorHilo);
        std::vector<std::string> nombres;
        for (std::size_t i = 0; i < porHilo * caso.hilos; ++i)
            nombres.push_back(tmp.escribir(carpeta + "/f" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26))));
        // Each thread takes exactly its full groups' files.
        std::mutex cierre;
        std::map<std::thread::id, std::size_t> tomadas;
        std::size_t siguiente = 0;
        const TomarRutas tomar = [&](std::vector<std::string>& rutas) {
            const std::lock_guard tomando(cierre);
            if (tomadas[std::this_thread::get_id()]++ == porHilo || siguiente == nombres.size())
                return false;
            rutas = {nombres[siguiente++]};
            return true;
        };
        AvisosCopia avisos;
        avisos.modo = ModoReemplazo::cambiados;
        avisos.progreso = [](std::int64_t, std::int64_t) {};
        const std::string copia = destino.punto() + "/" + carpeta;
        const ResumenCopia resumen = copiarEnParalelo(tomar, caso.hilos, tmp / carpeta, copia, avisos);
        ASSERT_EQ(resumen.copiados, siguiente);
        ASSERT_TRUE(destino.apagar());
        EXPECT_EQ(archivosEn(copia).size(), siguiente);
    }
}

// A power loss in the middle of a first copy, after the file system wrote
// its journal (as it does every few seconds): no file has its name without
// its data.
TEST(DestinoReal, ApagonDuranteLaCopiaNoDejaArchivosVacios)
{
    CarpetaTemporal tmp;
    DestinoReal destino(SistemaDestino::ext4, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << "ext4: " << destino.motivo();
    const std::vector<std::string> nombres = archivosNuevos(tmp, 3000);
    const std::string copia = destino.punto() + "/copia";
    ASSERT_EQ(mkdir(copia.c_str(), 0755), 0);
    const int aviso = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(aviso, copia.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const pid_t hijo = lanzar(tmp, {"-d", "3", tmp / "origen", copia});
    // Waits for the first final names, then the power goes.
    std::size_t nombrados = 0;
    alignas(inotify_event) char eventos[16384];
    while (nombrados < 300) {
        const ssize_t leidos = read(aviso, eventos, sizeof eventos);
        if (leidos <= 0)
            break;
        for (ssize_t i = 0; i < leidos;) {
            const auto* evento = reinterpret_cast<const inotify_event*>(eventos + i);
            if (evento->len > 0 && std::string_view(evento->name).find(".tarvelo") != 0)
                ++nombrados;
            i += static_cast<ssize_t>(sizeof(inotify_event) + evento->len);
        }
    }
    close(aviso);
    matar(tmp, hijo);
    const int carpeta = open(copia.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(carpeta); // the journal written, the data of unsynced files not
    close(carpeta);
    ASSERT_TRUE(destino.apagar());
    EXPECT_GT(completosTrasElApagon(tmp, copia, nombres), 0u);
}

// A FUSE destination of the test's own that writes down the syncs and names
// of its files: where a sync of the whole file system does not reach the
// storage, each file is synced before it gets its name.
TEST(DestinoReal, EnFuseCadaArchivoSeSincronizaAntesDeTenerNombre)
{
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "montar FUSE requiere root y /dev/fuse";
    CarpetaTemporal tmp;
    const std::string fondo = tmp.carpeta("fondo"), punto = tmp.carpeta("montado"), registro = tmp / "registro";
    const std::vector<std::string> nombres = archivosNuevos(tmp, 20);
    for (int i = 0; i < 10; ++i)
        tmp.escribir("fondo/copia/" + nombres[i], "versión anterior");
    const pid_t demonio = fork();
    if (demonio == 0) {
        execl(RUTA_FUSE_CONTADO, RUTA_FUSE_CONTADO, fondo.c_str(), registro.c_str(), punto.c_str(), nullptr);
        _exit(127);
    }
    int estado = 0;
    waitpid(demonio, &estado, 0); // the daemon goes on in the background once mounted
    struct stat montado {}, arriba {};
    if (stat(punto.c_str(), &montado) != 0 || stat(tmp.ruta().c_str(), &arriba) != 0 || montado.st_dev == arriba.st_dev)
        GTEST_SKIP() << "no se pudo montar fuse_contado";
    const Corrida corrida = correr(tmp, {"--reemplazar", "siempre", "-d", "3", tmp / "origen", punto + "/copia"});
    const pid_t desmontar = fork();
    if (desmontar == 0) {
        execlp("umount", "umount", punto.c_str(), nullptr);
        _exit(127);
    }
    waitpid(desmontar, &estado, 0);
    ASSERT_EQ(corrida.codigo, 0) << corrida.errores;
    std::set<std::string> sincronizados, nombrados;
    std::istringstream lineas(leerContenido(registro));
    for (std::string accion, desde, hacia; lineas >> accion >> desde;) {
        if (accion == "sync") {
            sincronizados.insert(desde);
            continue;
        }
        lineas >> hacia;
        EXPECT_TRUE(sincronizados.contains(desde)) << desde << " recibió el nombre " << hacia << " sin sincronizarse";
        nombrados.insert(hacia);
    }
    for (const std::string& nombre : nombres)
        EXPECT_TRUE(nombrados.contains("/copia/" + nombre)) << nombre;
}

// Whether some thread of the process, or of a child of it, waits for an
// answer of FUSE.
bool esperaAFuse(pid_t proceso)
{
    const std::string tareas = "/proc/" + std::to_string(proceso) + "/task";
    DIR* carpeta = opendir(tareas.c_str());
    bool espera = false;
    while (const dirent* tarea = carpeta != nullptr && !espera ? readdir(carpeta) : nullptr) {
        if (tarea->d_name[0] == '.')
            continue;
        const std::string esta = tareas + "/" + tarea->d_name;
        espera = leerContenido(esta + "/wchan").find("request_wait_answer") != std::string::npos;
        std::istringstream hijos(leerContenido(esta + "/children"));
        for (pid_t hijo = 0; !espera && hijos >> hijo;)
            espera = esperaAFuse(hijo);
    }
    if (carpeta != nullptr)
        closedir(carpeta);
    return espera;
}

// A destination that stops answering (its FUSE daemon stopped): SIGTERM
// still ends the run within two seconds.
TEST(DestinoReal, TerminarConElDestinoDetenido)
{
    CarpetaTemporal tmp;
    DestinoReal destino(SistemaDestino::fat32, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << "fat32: " << destino.motivo();
    archivosNuevos(tmp, 300);
    const std::string copia = destino.punto() + "/copia";
    ASSERT_EQ(mkdir(copia.c_str(), 0755), 0);
    const int aviso = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(aviso, copia.c_str(), IN_CREATE), 0);
    const pid_t hijo = lanzar(tmp, {"-d", "3", tmp / "origen", copia});
    // The daemon stops once the copy writes its first file.
    alignas(inotify_event) char eventos[4096];
    ASSERT_GT(read(aviso, eventos, sizeof eventos), 0);
    close(aviso);
    ASSERT_TRUE(destino.detener());
    using Reloj = std::chrono::steady_clock;
    for (const auto hasta = Reloj::now() + std::chrono::seconds(10); !esperaAFuse(hijo) && Reloj::now() < hasta;)
        sched_yield();
    ASSERT_TRUE(esperaAFuse(hijo));
    kill(hijo, SIGTERM);
    const auto enviada = Reloj::now();
    int estado = 0;
    while (waitpid(hijo, &estado, WNOHANG) == 0 && Reloj::now() - enviada < std::chrono::seconds(4))
        sched_yield();
    const auto tardanza = Reloj::now() - enviada;
    if (tardanza >= std::chrono::seconds(4)) {
        kill(hijo, SIGKILL);
        destino.reanudar();
        waitpid(hijo, &estado, 0);
    }
    EXPECT_LT(tardanza, std::chrono::seconds(2));
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 128 + SIGTERM) << estado;
    EXPECT_EQ(leerContenido(tmp / "errores"), "Copia cancelada: el destino no responde.\n");
    // The copy's child was left waiting for the destination: it goes before the unmount.
    destino.reanudar();
    matar(tmp, hijo);
}

} // namespace

namespace {

// The repeated backup on each destination: what each run copies, leaves
// and refuses, and why.
struct CasoRepetido {
    SistemaDestino sistema;
    std::size_t rechazados;  // of the five names FAT, exFAT and NTFS refuse
    bool ignoraMayusculas;   // Foto.jpg and foto.jpg are one name there
    bool guardaPermisos;
};

void PrintTo(const CasoRepetido& caso, std::ostream* salida)
{
    *salida << nombreDe(caso.sistema);
}

std::size_t veces(const std::string& texto, const std::string& parte)
{
    std::size_t cuantas = 0;
    for (std::size_t desde = texto.find(parte); desde != std::string::npos; desde = texto.find(parte, desde + 1))
        ++cuantas;
    return cuantas;
}

class CopiaRepetidaTest : public testing::TestWithParam<CasoRepetido> {};

bool programasFuse(SistemaDestino sistema)
{
    return sistema == SistemaDestino::fat32 || sistema == SistemaDestino::exfat || sistema == SistemaDestino::ntfs;
}

TEST_P(CopiaRepetidaTest, PrimeraSegundaTresCambiadosYDestinoPerdido)
{
    const CasoRepetido& caso = GetParam();
    CarpetaTemporal tmp;
    DestinoReal destino(caso.sistema, tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << nombreDe(caso.sistema) << ": " << destino.motivo();
    const std::string origen = tmp.carpeta("origen"), copia = destino.punto() + "/copia";
    const std::int64_t hace = static_cast<std::int64_t>(time(nullptr)) - 3600;
    for (int i = 1; i <= 8; ++i)
        fijarModificado(tmp.escribir("origen/sub/f" + std::to_string(i) + ".txt", "contenido " + std::to_string(i)),
                        {hace, 123'456'789});
    chmod(tmp.escribir("origen/programa", "#!/bin/sh\n").c_str(), 04755); // setuid: FAT keeps no such bit
    for (const char* nombre : {"a:b.txt", "what?.txt", "quote\".txt", "punto.", "blanco "})
        tmp.escribir(std::string("origen/") + nombre, nombre);
    tmp.escribir("origen/Foto.jpg", "una foto");
    tmp.escribir("origen/foto.jpg", "otra foto, más grande");
    const std::size_t total = 16, fallidos = caso.rechazados + (caso.ignoraMayusculas ? 1 : 0);
    const std::string copiables = std::to_string(total - fallidos);
    const std::string conErrores = fallidos == 0 ? "" : " Con errores: " + std::to_string(fallidos) + ".";
    const auto comprobarFallos = [&](const Corrida& corrida) {
        EXPECT_EQ(corrida.codigo, fallidos == 0 ? 0 : 1) << corrida.errores;
        EXPECT_EQ(veces(corrida.errores, "El destino no admite ese nombre"), caso.rechazados) << corrida.errores;
        EXPECT_EQ(veces(corrida.errores, "no distingue mayúsculas"), caso.ignoraMayusculas ? 1u : 0u) << corrida.errores;
        EXPECT_EQ(corrida.errores.find("Conservados"), std::string::npos) << corrida.errores;
    };

    const Corrida primera = correr(tmp, {"-d", "3", origen, copia});
    EXPECT_TRUE(primera.errores.starts_with("Copiados " + copiables + " de 16 archivos")) << primera.errores;
    EXPECT_EQ(veces(primera.errores, "El destino no guarda los permisos de los archivos."), caso.guardaPermisos ? 0u : 1u)
        << primera.errores;
    comprobarFallos(primera);
    EXPECT_EQ(leerContenido(copia + "/sub/f3.txt"), "contenido 3");

    const Corrida segunda = correr(tmp, {"-d", "3", origen, copia});
    EXPECT_TRUE(segunda.errores.starts_with("Copiados 0 de 16 archivos (0 bytes). Al día: " + copiables + "." + conErrores))
        << segunda.errores;
    comprobarFallos(segunda);

    // Rewritten with the same size a few seconds later.
    for (int i = 1; i <= 3; ++i)
        fijarModificado(tmp.escribir("origen/sub/f" + std::to_string(i) + ".txt", "CONTENIDO " + std::to_string(i)),
                        {hace + 5, 0});
    const Corrida tercera = correr(tmp, {"-d", "3", origen, copia});
    EXPECT_TRUE(tercera.errores.starts_with("Copiados 3 de 16 archivos")) << tercera.errores;
    EXPECT_NE(tercera.errores.find("Al día: " + std::to_string(total - fallidos - 3) + "."), std::string::npos)
        << tercera.errores;
    comprobarFallos(tercera);
    EXPECT_EQ(leerContenido(copia + "/sub/f2.txt"), "CONTENIDO 2");

    // The drive goes away in the middle of a copy: one message, exit 1.
    archivosNuevos(tmp, 300);
    const int aviso = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(aviso, copia.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const pid_t hijo = lanzar(tmp, {"-d", "3", origen, copia});
    alignas(inotify_event) char eventos[4096];
    ASSERT_GT(read(aviso, eventos, sizeof eventos), 0);
    close(aviso);
    // Only FUSE can be made to go away here: a kernel file system shut down
    // answers EIO file by file but its root still answers, as a disk with
    // bad blocks would.
    if (!programasFuse(caso.sistema) || !destino.desconectar()) {
        esperar(tmp, hijo);
        GTEST_SKIP() << nombreDe(caso.sistema) << ": no se puede desconectar aquí";
    }
    const Corrida perdida = esperar(tmp, hijo);
    EXPECT_EQ(perdida.codigo, 1) << perdida.errores;
    EXPECT_EQ(veces(perdida.errores, "la copia se detuvo."), 1u) << perdida.errores;
    EXPECT_LT(veces(perdida.errores, "\n"), 12u) << perdida.errores; // no line per remaining file
}

INSTANTIATE_TEST_SUITE_P(Sistemas, CopiaRepetidaTest, testing::Values(
    CasoRepetido{SistemaDestino::fat32, 3, true, false},
    CasoRepetido{SistemaDestino::exfat, 3, true, false},
    CasoRepetido{SistemaDestino::ntfs, 5, false, true}, // ntfs-3g takes chmod silently
    CasoRepetido{SistemaDestino::btrfs, 0, false, true},
    CasoRepetido{SistemaDestino::ext4, 0, false, true}),
    [](const testing::TestParamInfo<CasoRepetido>& info) { return std::string(nombreDe(info.param.sistema)); });

} // namespace

namespace {

class GemelosTest : public testing::TestWithParam<SistemaDestino> {};

} // namespace

void PrintTo(SistemaDestino sistema, std::ostream* salida)
{
    *salida << nombreDe(sistema);
}

namespace {

// Case twins met in either order, by one copy or by several side by side:
// every run leaves one spelling at the destination, always the same, and
// refuses the other with its reason; a later run replaces nothing.
TEST_P(GemelosTest, UnaGrafiaQuedaYLaOtraFallaEnCualquierOrden)
{
    CarpetaTemporal tmp;
    DestinoReal destino(GetParam(), tmp.ruta());
    if (!destino.montado())
        GTEST_SKIP() << nombreDe(GetParam()) << ": " << destino.motivo();
    const std::string origen = tmp.carpeta("origen"), copia = destino.punto() + "/copia";
    // In the destination folder itself, twins of one size and time (each is
    // "up to date" by the other), and in a folder the first run makes.
    std::vector<std::string> rutas;
    for (const char* nombre : {"Foto.jpg", "foto.jpg"})
        rutas.push_back(tmp.escribir(std::string("origen/") + nombre, std::string("contenido de ") + nombre));
    rutas.push_back(tmp.escribir("origen/sub/Nota.txt", "una nota"));
    rutas.push_back(tmp.escribir("origen/sub/nota.txt", "otra nota, más larga"));
    std::map<std::string, std::string> guardadas; // by folder, the spelling the first run left
    for (int corrida = 0; corrida < 8; ++corrida) {
        const unsigned hilos = corrida % 4 < 2 ? 1 : 4;
        std::vector<std::string> orden = rutas;
        if (corrida % 2 == 1)
            std::reverse(orden.begin(), orden.end());
        SCOPED_TRACE("corrida " + std::to_string(corrida) + ", hilos " + std::to_string(hilos) + ", desde " + orden[0]);
        std::mutex cierre;
        std::size_t siguiente = 0;
        // One path at a time, so the twins of a folder meet different threads.
        const TomarRutas tomar = [&](std::vector<std::string>& tomadas) {
            const std::lock_guard tomando(cierre);
            if (siguiente == orden.size())
                return false;
            tomadas = {orden[siguiente++]};
            return true;
        };
        AvisosCopia avisos;
        avisos.modo = ModoReemplazo::cambiados;
        avisos.progreso = [](std::int64_t, std::int64_t) {};
        const ResumenCopia resumen = copiarEnParalelo(tomar, hilos, origen, copia, avisos);
        EXPECT_EQ(resumen.copiados, corrida == 0 ? 2u : 0u);
        EXPECT_EQ(resumen.alDia, corrida == 0 ? 0u : 2u);
        EXPECT_EQ(resumen.omitidos, 0u);
        ASSERT_EQ(resumen.fallos.size(), 2u);
        for (const std::string carpeta : {"", "sub/"}) {
            const std::vector<std::string> quedan = archivosEn(copia + "/" + carpeta);
            ASSERT_EQ(quedan.size(), 1u) << carpeta;
            const std::string guardada = carpeta + quedan[0];
            EXPECT_EQ(leerContenido(copia + "/" + guardada), leerContenido(origen + "/" + guardada));
            if (corrida == 0)
                guardadas[carpeta] = guardada;
            EXPECT_EQ(guardada, guardadas[carpeta]);
            const auto fallo = std::find_if(resumen.fallos.begin(), resumen.fallos.end(), [&](const FalloCopia& f) {
                return f.ruta.substr(0, f.ruta.rfind('/') + 1) == origen + "/" + carpeta && f.ruta != origen + "/" + guardada;
            });
            ASSERT_NE(fallo, resumen.fallos.end()) << carpeta;
            EXPECT_EQ(fallo->error.propio, FalloPropio::gemeloDeMayusculas) << fallo->ruta;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sistemas, GemelosTest, testing::Values(SistemaDestino::fat32, SistemaDestino::exfat),
                         [](const testing::TestParamInfo<SistemaDestino>& info) { return std::string(nombreDe(info.param)); });

} // namespace

// tarvelo-cli -n against the copy that follows it: for each state of the
// destination, the dry run writes nothing and tells exactly what the copy
// then does, file by file and in its summary line.
namespace {

// Everything a tree holds, links not followed: names, kinds, modes, sizes,
// modification times, contents and link targets.
std::string huella(const std::string& raiz)
{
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
    return texto.substr(0, texto.find('\n'));
}

// The dry run's lines: path -> what and, for a failure, why.
std::map<std::string, std::pair<std::string, std::string>> lineasDe(const std::string& salida)
{
    std::map<std::string, std::pair<std::string, std::string>> lineas;
    std::istringstream entrada(salida);
    for (std::string linea; std::getline(entrada, linea);) {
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

constexpr const char* archivos[] = {"a.txt", "sub/b.txt", "sub/c.txt", "sub/hondo/d.txt", "e.txt", "a:b.txt"};
const std::int64_t hace = static_cast<std::int64_t>(time(nullptr)) - 3600;

void copiarAntes(const CarpetaTemporal& tmp, const std::string& origen, const std::string& destino)
{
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
    EXPECT_EQ(todo(), antes) << simulada.salida;
    const auto lineas = lineasDe(simulada.salida);
    std::map<std::string, std::size_t> cuantas;
    for (const auto& [ruta, desenlace] : lineas)
        ++cuantas[desenlace.first];
    EXPECT_EQ(cuantas, caso.esperados) << simulada.salida;
    ASSERT_EQ(lineas.size(), std::size(archivos)) << simulada.salida;

    std::map<std::string, std::string> previo;
    for (const char* nombre : archivos)
        previo[nombre] = huella(destino + "/" + nombre);
    const Corrida real = correr(tmp, {"-d", "3", origen, destino});
    EXPECT_EQ(primeraLinea(simulada.errores), primeraLinea(real.errores));
    EXPECT_EQ(simulada.codigo, real.codigo);
    for (const char* nombre : archivos) {
        const std::string ruta = origen + "/" + nombre, copia = destino + "/" + nombre;
        const auto& [que, motivo] = lineas.at(ruta);
        if (que == "error") {
            EXPECT_NE(real.errores.find(ruta + ": " + motivo), std::string::npos) << real.errores;
            EXPECT_EQ(huella(copia), previo[nombre]) << nombre;
        } else if (que == "al día") {
            EXPECT_EQ(huella(copia), previo[nombre]) << nombre;
        } else {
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
                     for (const char* nombre : {"a.txt", "sub/b.txt", "sub/hondo/d.txt"})
                         fijarModificado(tmp.escribir(std::string("origen/") + nombre, std::string("CONTENIDO DE ") + nombre),
                                         {hace + 5, 0});
                 },
                 {{"reemplazar", 3}, {"al día", 3}}},
    CasoSimulado{"enlaceYCarpetaEnElCamino", false,
                 [](const CarpetaTemporal& tmp, const std::string&, const std::string& destino) {
                     tmp.carpeta("fuera");
                     tmp.carpeta("destino/copia/e.txt");
                     ASSERT_EQ(symlink((tmp / "fuera").c_str(), (destino + "/sub").c_str()), 0);
                     ASSERT_EQ(symlink((tmp / "fuera/a.txt").c_str(), (destino + "/a.txt").c_str()), 0);
                 },
                 {{"error", 5}, {"copiar", 1}}},
    CasoSimulado{"nombreRechazadoEnFat", true, [](auto&&...) {}, {{"copiar", 5}, {"error", 1}}}),
    [](const testing::TestParamInfo<CasoSimulado>& info) { return std::string(info.param.nombre); });

} // namespace
