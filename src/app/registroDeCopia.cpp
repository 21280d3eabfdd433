/*
 * Locates the last copy's log under the user's state folder and replaces it whole, making its
 * folder first.
 */
#include "registroDeCopia.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString rutaDelRegistroDeCopia()
{
    QString estado = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(estado))
        estado = QDir::homePath() + QStringLiteral("/.local/state");
    return estado + QStringLiteral("/tarvelo/ultima-copia.log");
}

bool escribirRegistroDeCopia(const QString& ruta, const QString& texto)
{
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return false;
    // A temporary beside the log, synced and renamed over it.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray datos = texto.toUtf8();
    // A short write skips commit, so the temporary is dropped and the old log stays as it was.
    return archivo.write(datos) == datos.size() && archivo.commit();
}
