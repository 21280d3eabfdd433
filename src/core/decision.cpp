#include "decision.h"

#include <sys/vfs.h>

namespace {

constexpr std::int64_t porSegundo = 1'000'000'000;

// The resolution a kind of file system keeps; 0 where the kind does not
// tell (FUSE, network shares, kinds not listed).
std::int64_t resolucionDelTipo(unsigned long tipo)
{
    switch (tipo) {
    case 0x4d44: return 2 * porSegundo;       // FAT (vfat, msdos)
    case 0x2011bab0: return 10'000'000;       // exFAT
    case 0x5346544e:                          // NTFS
    case 0x7366746e: return 100;              // ntfs3
    case 0xef53:                              // ext2, ext3, ext4
    case 0x9123683e:                          // btrfs
    case 0x58465342:                          // xfs
    case 0x01021994:                          // tmpfs
    case 0xf2f52010:                          // f2fs
    case 0x2fc12fc1: return 1;                // zfs
    default: return 0;
    }
}

// The coarsest grid a time sits on, of those file systems use.
std::int64_t gridDelTiempo(const timespec& tiempo)
{
    if (tiempo.tv_nsec == 0)
        return tiempo.tv_sec % 2 == 0 ? 2 * porSegundo : porSegundo;
    for (const std::int64_t grid : {std::int64_t{10'000'000}, std::int64_t{100}})
        if (tiempo.tv_nsec % grid == 0)
            return grid;
    return 1;
}

// Floor division, also for times before 1970.
std::int64_t abajo(std::int64_t valor, std::int64_t paso)
{
    const std::int64_t cociente = valor / paso;
    return (valor % paso != 0 && valor < 0 ? cociente - 1 : cociente) * paso;
}

} // namespace

template <typename Consultar>
std::int64_t ResolucionDeTiempos::resolucion(const struct stat& existente, const Consultar& consultar)
{
    auto [lugar, nuevo] = porSistema_.try_emplace(existente.st_dev, 0);
    if (nuevo) {
        struct statfs datos {};
        if (consultar(datos) == 0)
            lugar->second = resolucionDelTipo(static_cast<unsigned long>(datos.f_type));
    }
    return lugar->second != 0 ? lugar->second : gridDelTiempo(existente.st_mtim);
}

std::int64_t ResolucionDeTiempos::de(int carpeta, const struct stat& existente)
{
    return resolucion(existente, [carpeta](struct statfs& datos) { return fstatfs(carpeta, &datos); });
}

std::int64_t ResolucionDeTiempos::deRuta(const char* ruta, const struct stat& existente)
{
    return resolucion(existente, [ruta](struct statfs& datos) { return statfs(ruta, &datos); });
}

bool mismoModificado(const timespec& destino, const timespec& origen, std::int64_t resolucion)
{
    // Nanoseconds since 1970 fit 64 bits until the year 2262; seconds are
    // compared apart to stay exact beyond it.
    if (destino.tv_sec == origen.tv_sec && destino.tv_nsec == origen.tv_nsec)
        return true;
    if (resolucion <= 1 || destino.tv_sec - origen.tv_sec > 2 || origen.tv_sec - destino.tv_sec > 2)
        return false;
    // An even second near both keeps them small and positive, and the
    // grids (up to FAT's 2 s) where they are.
    const std::int64_t base = abajo(origen.tv_sec - 4, 2);
    const std::int64_t enDestino = (destino.tv_sec - base) * porSegundo + destino.tv_nsec;
    const std::int64_t enOrigen = (origen.tv_sec - base) * porSegundo + origen.tv_nsec;
    const std::int64_t cortado = abajo(enOrigen, resolucion);
    return enDestino == cortado || (enOrigen != cortado && enDestino == cortado + resolucion);
}

Decision decidir(const struct stat* destino, const struct stat& origen, std::int64_t resolucion, ModoReemplazo modo)
{
    if (destino == nullptr)
        return Decision::copiar;
    if (destino->st_dev == origen.st_dev && destino->st_ino == origen.st_ino)
        return Decision::mismoArchivo;
    if (modo == ModoReemplazo::siempre)
        return Decision::reemplazar;
    if (destino->st_size == origen.st_size && mismoModificado(destino->st_mtim, origen.st_mtim, resolucion))
        return Decision::alDia;
    switch (modo) {
    case ModoReemplazo::preguntar: return Decision::preguntar;
    case ModoReemplazo::cambiados: return Decision::reemplazar;
    case ModoReemplazo::nunca: return Decision::conservar;
    case ModoReemplazo::siempre: break;
    }
    return Decision::reemplazar;
}
