/*
 * Shortens a path to a pixel width in stages: whole if it fits, cut in its middle when it has no
 * slash, otherwise its folder part cut before the name.
 */
#include "rutaQueCabe.h"

QString rutaQueCabe(const QString& ruta, const QFontMetrics& medidas, int ancho)
{
    if (medidas.horizontalAdvance(ruta) <= ancho)
        return ruta;
    const qsizetype barra = ruta.lastIndexOf(u'/');
    if (barra < 0)
        return medidas.elidedText(ruta, Qt::ElideMiddle, ancho);
    const QString nombre = ruta.mid(barra + 1);
    const QString sinCarpeta = QStringLiteral("…/");
    const int anchoNombre = medidas.horizontalAdvance(nombre);
    // When even "…/" plus the name overflows, the folder goes entirely and only the name is cut.
    if (anchoNombre + medidas.horizontalAdvance(sinCarpeta) > ancho)
        return sinCarpeta + medidas.elidedText(nombre, Qt::ElideMiddle, ancho - medidas.horizontalAdvance(sinCarpeta));
    // The folder part keeps its start and its end, and the separator before the name.
    const QString antesDelNombre = QStringLiteral("/") + nombre;
    return medidas.elidedText(ruta.left(barra), Qt::ElideMiddle, ancho - medidas.horizontalAdvance(antesDelNombre))
           + antesDelNombre;
}
