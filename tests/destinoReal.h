#pragma once
// A real destination for a test: a small sparse image in the test's folder,
// made and mounted with the file system people copy onto (USB drives: FAT32,
// exFAT, NTFS; btrfs, xfs, ext4), unmounted and detached whatever happens.
// Needs root, /dev/fuse or loop devices and the file system's programs;
// where one is missing, motivo() says which and the test skips.
#include <string>

enum class SistemaDestino { fat32, exfat, ntfs, btrfs, xfs, ext4 };

const char* nombreDe(SistemaDestino sistema);

class DestinoReal {
public:
    DestinoReal(SistemaDestino sistema, const std::string& carpeta);
    ~DestinoReal();
    DestinoReal(const DestinoReal&) = delete;
    DestinoReal& operator=(const DestinoReal&) = delete;

    bool montado() const { return motivo_.empty(); }
    // Why it could not be mounted (for GTEST_SKIP).
    const std::string& motivo() const { return motivo_; }
    const std::string& punto() const { return punto_; }

    // The FUSE daemon stops answering (once every thread of it has
    // stopped), and answers again.
    bool detener();
    void reanudar();
    // A power loss on a kernel file system: what had not reached the disk
    // is gone (log not flushed), then the image is mounted again.
    bool apagar();
    // The drive goes away while mounted: the FUSE daemon dies (ENOTCONN),
    // a kernel file system shuts down (EIO); unmounted at the end as usual.
    bool desconectar();

private:
    bool montar();
    int demonio() const;

    SistemaDestino sistema_;
    std::string imagen_, punto_, lazo_, motivo_;
    int detenido_ = 0;
};
