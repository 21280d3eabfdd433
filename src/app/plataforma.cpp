/*
 * Converts between path bytes, file URLs and display text without losing bytes that are not UTF-8,
 * and gives the replace question its default form through mensaje.
 */
#include "plataforma.h"

#include <QByteArray>

#include <unistd.h>

QUrl urlDeRuta(const std::string& ruta)
{
    QByteArray absoluta(ruta.data(), static_cast<qsizetype>(ruta.size()));
    // A relative path is joined to the current folder. If getcwd fails, as for a folder longer
    // than the buffer, the path stays relative.
    if (!absoluta.startsWith('/')) {
        char actual[4096];
        if (getcwd(actual, sizeof actual) != nullptr)
            absoluta = QByteArray(actual) + '/' + absoluta;
    }
    // Every byte but '/' is percent-encoded, so any byte in a name survives: "a b" becomes
    // "a%20b".
    return QUrl::fromEncoded("file://" + absoluta.toPercentEncoding("/"), QUrl::StrictMode);
}

std::string rutaDeUrl(const QUrl& url)
{
    // The encoded path is decoded byte by byte, never as UTF-8 text, which gives back the exact
    // bytes urlDeRuta took in.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString textoDeRuta(const std::string& ruta)
{
    return QString::fromUtf8(ruta.data(), static_cast<qsizetype>(ruta.size()));
}

QString textoPreguntaReemplazo(const QString& ruta)
{
    return QStringLiteral("El archivo de destino ") + ruta + QStringLiteral(" ya existe. ¿Desea remplazarlo?");
}

Respuesta ServiciosPlataforma::preguntarReemplazo(QWidget* dueno, const QString& ruta, const QString& comparacion)
{
    // The comparison goes on a second line below the question.
    return mensaje(dueno, TipoMensaje::preguntaReemplazo, textoPreguntaReemplazo(ruta) + u'\n' + comparacion);
}
