/*
 * Builds real mounted destinations for tests and takes them down again. It creates a sparse image
 * file, attaches it to a loop device except for fat32, formats it with the chosen file system's
 * mkfs, and mounts it through a FUSE program or the kernel. The constructor records the first
 * missing prerequisite or failed step in motivo_ and stops there. lazo_ is the loop device shared
 * by montar, apagar and the destructor, and detenido_ is the pid that detener stopped until
 * reanudar resumes it.
 */
#include "destinoReal.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <iterator>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Tells, per file system, which mkfs to look for, which packages to name when it is missing, and
// which devices it needs.
struct Programas {
    const char* nombre;
    const char* crear;   // mkfs
    const char* paquete; // what to install
    bool fuse, lazo;     // needs /dev/fuse, a loop device (all but fusefat, which reads the image)
};

Programas programasDe(SistemaDestino sistema)
{
    switch (sistema) {
    case SistemaDestino::fat32: return {"fat32", "mkfs.vfat", "dosfstools fusefat", true, false};
    case SistemaDestino::exfat: return {"exfat", "mkfs.exfat", "exfatprogs exfat-fuse", true, true};
    case SistemaDestino::ntfs: return {"ntfs", "mkfs.ntfs", "ntfs-3g", true, true};
    case SistemaDestino::btrfs: return {"btrfs", "mkfs.btrfs", "btrfs-progs", false, true};
    case SistemaDestino::xfs: return {"xfs", "mkfs.xfs", "xfsprogs", false, true};
    case SistemaDestino::ext4: return {"ext4", "mkfs.ext4", "e2fsprogs", false, true};
    }
    // Reached only for a value outside the enum; every pointer in the result is then null.
    return {};
}

// Searches only these four system folders, and requires execute permission; the caller's PATH
// plays no part.
bool hayPrograma(const std::string& nombre)
{
    for (const char* carpeta : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
        if (access((carpeta + nombre).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Runs a command with its output thrown away (or, with salida, its first
// line kept); true when it ended with 0.
bool ejecutar(std::vector<std::string> orden, std::string* salida = nullptr)
{
    // The pipe is made only when output is wanted, so a plain run opens no extra descriptors.
    int tubo[2] = {-1, -1};
    if (salida != nullptr && pipe(tubo) != 0)
        return false;
    const pid_t hijo = fork();
    // In the child, stdin and stderr go to /dev/null, and stdout goes to the pipe or to /dev/null.
    // PATH is fixed so that sbin tools such as losetup and mkfs are found. A failed exec exits
    // with 127, which the parent reads as failure.
    if (hijo == 0) {
        const int nulo = open("/dev/null", O_RDWR);
        dup2(nulo, 0);
        dup2(salida != nullptr ? tubo[1] : nulo, 1);
        dup2(nulo, 2);
        std::vector<char*> argv;
        for (std::string& parte : orden)
            argv.push_back(parte.data());
        argv.push_back(nullptr);
        setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (salida != nullptr) {
        // The parent closes its copy of the write end; otherwise read would never see end of file.
        close(tubo[1]);
        char bloque[256];
        // All output is read before waitpid, so a child writing a lot never blocks on a full pipe.
        // Only the first line is kept, e.g. losetup --show printing "/dev/loop3\n" leaves
        // "/dev/loop3" appended to salida.
        for (ssize_t n; (n = read(tubo[0], bloque, sizeof bloque)) > 0;)
            salida->append(bloque, static_cast<std::size_t>(n));
        close(tubo[0]);
        if (const auto fin = salida->find('\n'); fin != std::string::npos)
            salida->resize(fin);
    }
    int estado = 0;
    // True only if fork succeeded and the child exited normally with status 0; death by a signal
    // or the 127 of a failed exec gives false.
    return hijo > 0 && waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

bool esPuntoDeMontaje(const std::string& punto)
{
    struct stat dentro {}, arriba {};
    // A folder is a mount point when its device differs from its parent's; if either stat fails
    // the answer is false.
    return stat(punto.c_str(), &dentro) == 0 && stat((punto + "/..").c_str(), &arriba) == 0
           && dentro.st_dev != arriba.st_dev;
}

} // namespace

const char* nombreDe(SistemaDestino sistema)
{
    return programasDe(sistema).nombre;
}

DestinoReal::DestinoReal(SistemaDestino sistema, const std::string& carpeta)
    : sistema_(sistema), imagen_(carpeta + "/imagen"), punto_(carpeta + "/montado")
{
    const Programas programas = programasDe(sistema);
    // Prerequisites are checked in this order: root, /dev/fuse for FUSE, loop-control for a loop
    // device, then the mkfs program. Only the first one missing is reported.
    if (geteuid() != 0)
        motivo_ = "montar imágenes requiere root";
    else if (programas.fuse && access("/dev/fuse", R_OK | W_OK) != 0)
        motivo_ = "no hay /dev/fuse";
    else if (programas.lazo && access("/dev/loop-control", R_OK | W_OK) != 0)
        motivo_ = "no hay dispositivos de lazo (/dev/loop-control)";
    else if (!hayPrograma(programas.crear))
        motivo_ = std::string("falta ") + programas.crear + " (paquetes " + programas.paquete + ")";
    if (!motivo_.empty())
        return;
    // The result is ignored, so a folder left by an earlier run is reused.
    mkdir(punto_.c_str(), 0755);
    // Sparse: 300 MB is the least xfs accepts; little of it is ever written.
    const int imagen = open(imagen_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // 300 << 20 is 314572800 bytes; ftruncate extends the file without writing blocks, so the
    // image stays sparse.
    const bool creada = imagen >= 0 && ftruncate(imagen, 300 << 20) == 0;
    if (imagen >= 0)
        close(imagen);
    if (!creada) {
        motivo_ = "no se pudo crear la imagen";
        return;
    }
    // A loop device of the test's own, detached by the test: none is freed
    // by the kernel behind its back (as mount -o loop's are at unmount) and
    // taken again meanwhile by this test or another beside it.
    if (programas.lazo && !ejecutar({"losetup", "--find", "--show", imagen_}, &lazo_)) {
        motivo_ = "no hay un dispositivo de lazo libre";
        return;
    }
    // For fat32, lazo_ stays empty, so mkfs.vfat formats the image file itself.
    const std::string dispositivo = lazo_.empty() ? imagen_ : lazo_;
    bool hecho = false;
    switch (sistema) {
    case SistemaDestino::fat32: hecho = ejecutar({"mkfs.vfat", "-F", "32", dispositivo}); break;
    case SistemaDestino::exfat: hecho = ejecutar({"mkfs.exfat", dispositivo}); break;
    case SistemaDestino::ntfs: hecho = ejecutar({"mkfs.ntfs", "-F", "-Q", dispositivo}); break;
    case SistemaDestino::btrfs: hecho = ejecutar({"mkfs.btrfs", "-q", "-f", dispositivo}); break;
    case SistemaDestino::xfs: hecho = ejecutar({"mkfs.xfs", "-q", dispositivo}); break;
    case SistemaDestino::ext4: hecho = ejecutar({"mkfs.ext4", "-q", dispositivo}); break;
    }
    if (!hecho)
        motivo_ = std::string("no se pudo dar formato ") + programas.nombre;
    else if (!montar())
        motivo_ = std::string("no se pudo montar ") + programas.nombre + " (paquetes " + programas.paquete + ")";
}

// Each mount command's exit code is ignored; success is judged only by whether punto_ is now a
// mount point.
bool DestinoReal::montar()
{
    switch (sistema_) {
    case SistemaDestino::fat32: ejecutar({"fusefat", "-o", "rw+", imagen_, punto_}); break;
    case SistemaDestino::exfat: ejecutar({"mount.exfat-fuse", lazo_, punto_}); break;
    case SistemaDestino::ntfs: ejecutar({"ntfs-3g", "-o", "windows_names", lazo_, punto_}); break;
    default: ejecutar({"mount", lazo_, punto_}); break;
    }
    return esPuntoDeMontaje(punto_);
}

DestinoReal::~DestinoReal()
{
    // Resumes a stopped daemon before unmounting so it can answer the unmount. If a plain umount
    // fails, a lazy one detaches the mount anyway.
    reanudar();
    if (esPuntoDeMontaje(punto_) && !ejecutar({"umount", punto_}))
        ejecutar({"umount", "-l", punto_});
    if (!lazo_.empty())
        ejecutar({"losetup", "-d", lazo_});
}

// The FUSE daemon serving the mount point: the process whose arguments
// name it.
int DestinoReal::demonio() const
{
    // Scans every numeric /proc entry. cmdline arguments are NUL-separated, so searching for
    // punto_ plus '\0' matches an argument that ends with the mount path, and not a longer path
    // inside it. Returns 0 when nothing matches or /proc cannot be opened.
    DIR* procesos = opendir("/proc");
    int encontrado = 0;
    while (const dirent* entrada = procesos != nullptr ? readdir(procesos) : nullptr) {
        const int pid = std::atoi(entrada->d_name);
        if (pid <= 0)
            continue;
        std::ifstream archivo("/proc/" + std::to_string(pid) + "/cmdline");
        const std::string argumentos((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
        if (argumentos.find(punto_ + '\0') != std::string::npos) {
            encontrado = pid;
            break;
        }
    }
    if (procesos != nullptr)
        closedir(procesos);
    return encontrado;
}

namespace {

// Whether every thread of the process has stopped (state T): a stop signal
// is delivered after kill returns, and a thread still running may answer
// one more request.
bool detenidoDelTodo(int pid)
{
    const std::string tareas = "/proc/" + std::to_string(pid) + "/task";
    DIR* carpeta = opendir(tareas.c_str());
    bool detenido = carpeta != nullptr;
    while (const dirent* tarea = detenido ? readdir(carpeta) : nullptr) {
        if (tarea->d_name[0] == '.')
            continue;
        std::ifstream archivo(tareas + "/" + tarea->d_name + "/stat");
        const std::string estado((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
        // The state letter comes after the last ')', because the command name in parentheses may
        // itself contain ')', e.g. "812 (fusefat) T ...". The loop stops at the first thread that
        // is not T.
        const auto fin = estado.rfind(')');
        detenido = fin != std::string::npos && estado.compare(fin, 3, ") T") == 0;
    }
    if (carpeta != nullptr)
        closedir(carpeta);
    return detenido;
}

} // namespace

bool DestinoReal::detener()
{
    // Kernel file systems have no daemon, so detener returns false for them. After a timeout
    // detenido_ stays set, so reanudar and the destructor still send SIGCONT.
    detenido_ = programasDe(sistema_).fuse ? demonio() : 0;
    if (detenido_ <= 0 || kill(detenido_, SIGSTOP) != 0)
        return false;
    for (const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10); !detenidoDelTodo(detenido_);
         sched_yield())
        if (std::chrono::steady_clock::now() >= hasta)
            return false;
    return true;
}

void DestinoReal::reanudar()
{
    if (detenido_ > 0)
        kill(detenido_, SIGCONT);
    detenido_ = 0;
}

bool DestinoReal::desconectar()
{
    // On FUSE, killing the daemon makes later calls fail with ENOTCONN. On kernel file systems,
    // the shutdown ioctl makes them fail with EIO.
    if (programasDe(sistema_).fuse) {
        const int pid = demonio();
        return pid > 0 && kill(pid, SIGKILL) == 0;
    }
    const int punto = open(punto_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::uint32_t sinVolcarElDiario = 2; // FS_IOC_SHUTDOWN_FLAGS_NOLOGFLUSH
    const bool apagado = punto >= 0 && ioctl(punto, 0x8004587d /* FS_IOC_SHUTDOWN */, &sinVolcarElDiario) == 0;
    if (punto >= 0)
        close(punto);
    return apagado;
}

bool DestinoReal::apagar()
{
    // Only kernel file systems can be shut down this way; on FUSE apagar returns false.
    if (programasDe(sistema_).fuse)
        return false;
    const int punto = open(punto_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::uint32_t sinVolcarElDiario = 2; // FS_IOC_SHUTDOWN_FLAGS_NOLOGFLUSH
    const bool apagado = punto >= 0 && ioctl(punto, 0x8004587d /* FS_IOC_SHUTDOWN */, &sinVolcarElDiario) == 0;
    if (punto >= 0)
        close(punto);
    if (!apagado || !ejecutar({"umount", punto_}))
        return false;
    // A device taken anew, as after a real power loss: nothing of the image
    // stays in the old device's cache.
    ejecutar({"losetup", "-d", lazo_});
    // Cleared first because ejecutar appends to salida; otherwise the new device name would be
    // joined onto the old one.
    lazo_.clear();
    return ejecutar({"losetup", "--find", "--show", imagen_}, &lazo_) && montar();
}
