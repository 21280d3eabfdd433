#include "lugares.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

bool esCarpeta(const QString& carpeta)
{
    return !carpeta.isEmpty() && QFileInfo(carpeta).isDir();
}

QString nombreDeUsuario()
{
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? QString::number(getuid()) : usuario;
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
    };
}

std::vector<Lugar> lugaresDe(const FuentesDeLugares& fuentes)
{
    std::vector<Lugar> lugares{{QStringLiteral("Carpeta personal"), fuentes.casa}};
    const auto agregarCarpetaDeUsuario = [&](const char* nombre, const QString& carpeta) {
        if (esCarpeta(carpeta) && QDir(carpeta) != QDir(fuentes.casa))
            lugares.push_back({QString::fromUtf8(nombre), carpeta});
    };
    agregarCarpetaDeUsuario("Escritorio", fuentes.escritorio);
    agregarCarpetaDeUsuario("Documentos", fuentes.documentos);
    for (const QString& raiz : fuentes.unidades)
        for (const QFileInfo& unidad :
             QDir(raiz).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            lugares.push_back({unidad.fileName(), unidad.absoluteFilePath()});
    lugares.push_back({QStringLiteral("Sistema de archivos"), QStringLiteral("/")});
    return lugares;
}
