/*
 * Builds the places from a FuentesDeLugares. Home always comes first. Desktop and documents come
 * next, each only if it exists and is not home. Mounted volumes come only when they lie below a
 * drive folder, sorted by name, and the root comes last. fuentesDelUsuario fills the sources from
 * the environment and the standard paths, with volumenesMontados as the source of mounts, so other
 * sources can be passed in its place.
 */
#include "lugares.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

#include <unistd.h>

namespace {

bool esCarpeta(const QString& carpeta)
{
    // An empty location, one the platform did not give, is rejected before QFileInfo is asked.
    return !carpeta.isEmpty() && QFileInfo(carpeta).isDir();
}

QString nombreDeUsuario()
{
    const QString usuario = qEnvironmentVariable("USER");
    // When USER is unset or empty, the numeric user id names the drive folders: uid 1000 gives
    // /media/1000.
    return usuario.isEmpty() ? QString::number(getuid()) : usuario;
}

bool debajoDe(const QString& carpeta, const QString& raiz)
{
    // The root is compared with a trailing slash, so /mnt does not take in /mntx. The strict size
    // test leaves the root itself out: /mnt/disco is below /mnt, but /mnt is not.
    const QString conBarra = raiz.endsWith(u'/') ? raiz : raiz + u'/';
    return carpeta.size() > conBarra.size() && carpeta.startsWith(conBarra);
}

} // namespace

FuentesDeLugares fuentesDelUsuario()
{
    const QString usuario = nombreDeUsuario();
    return {
        QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        {QStringLiteral("/media/") + usuario, QStringLiteral("/run/media/") + usuario, QStringLiteral("/mnt")},
        volumenesMontados,
    };
}

std::vector<Lugar> volumenesMontados()
{
    std::vector<Lugar> volumenes;
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are skipped rather than listed.
        if (!volumen.isValid() || !volumen.isReady())
            continue;
        const QString carpeta = volumen.rootPath();
        // A volume without a label is named by the last component of its mount folder.
        const QString nombre = volumen.name().isEmpty() ? QFileInfo(carpeta).fileName() : volumen.name();
        volumenes.push_back({nombre, carpeta});
    }
    return volumenes;
}

std::vector<Lugar> lugaresDe(const FuentesDeLugares& fuentes)
{
    std::vector<Lugar> lugares{{QStringLiteral("Carpeta personal"), fuentes.casa}};
    const auto agregarCarpetaDeUsuario = [&](const char* nombre, const QString& carpeta) {
        // Comparing as QDir keeps a desktop or documents folder that is home itself from being
        // listed twice.
        if (esCarpeta(carpeta) && QDir(carpeta) != QDir(fuentes.casa))
            lugares.push_back({QString::fromUtf8(nombre), carpeta});
    };
    agregarCarpetaDeUsuario("Escritorio", fuentes.escritorio);
    agregarCarpetaDeUsuario("Documentos", fuentes.documentos);
    std::vector<Lugar> unidades;
    // With no volume source, the list has no drives.
    if (fuentes.volumenes)
        for (Lugar& volumen : fuentes.volumenes())
            if (std::any_of(fuentes.unidades.begin(), fuentes.unidades.end(),
                            [&](const QString& raiz) { return debajoDe(volumen.carpeta, raiz); }))
                unidades.push_back(std::move(volumen));
    // The comparison ignores case, so "datos" sorts before "Fotos".
    std::sort(unidades.begin(), unidades.end(), [](const Lugar& a, const Lugar& b) {
        return QString::compare(a.nombre, b.nombre, Qt::CaseInsensitive) < 0;
    });
    lugares.insert(lugares.end(), unidades.begin(), unidades.end());
    // The root is added unconditionally, as the last place.
    lugares.push_back({QStringLiteral("Sistema de archivos"), QStringLiteral("/")});
    return lugares;
}
