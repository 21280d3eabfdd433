/*
 * Builds each address from its parts with QUrl and QUrlQuery setters, so the names from
 * datosDelAutor.h are encoded by Qt and never pasted into a string. The more-programs address
 * reuses the web address with its own path.
 */
#include "enlaces.h"

#include "datosDelAutor.h"

#include <QUrlQuery>

QUrl urlDeDonacion()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(servidorDeDonaciones));
    url.setPath(QStringLiteral("/cgi-bin/webscr"));
    QUrlQuery consulta;
    // Each value is encoded on its own, and the items keep this order in the query.
    consulta.setQueryItems({
        {QStringLiteral("cmd"), QStringLiteral("_donations")},
        {QStringLiteral("business"), QString::fromUtf8(cuentaDeDonaciones)},
        {QStringLiteral("item_name"), QStringLiteral("Programas gratis de ") + QString::fromUtf8(webDelAutor)},
        {QStringLiteral("no_shipping"), QStringLiteral("0")},
        {QStringLiteral("no_note"), QStringLiteral("1")},
        {QStringLiteral("tax"), QStringLiteral("1")},
        {QStringLiteral("bn"), QStringLiteral("PP-DonationsBF")},
    });
    url.setQuery(consulta);
    return url;
}

QUrl urlDeMasProgramas()
{
    QUrl url = urlDeLaWeb();
    url.setPath(QStringLiteral("/soft.htm"));
    return url;
}

QUrl urlDeCorreo()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromUtf8(correoDelAutor));
    // The subject goes in the query of the mailto address, after the mail address set as its path.
    url.setQuery(QStringLiteral("subject=Pelvorin"));
    return url;
}

QUrl urlDeLaWeb()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromUtf8(webDelAutor));
    return url;
}
