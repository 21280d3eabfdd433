#pragma once
// A path's text made to fit a width where it is drawn: the folder part loses
// its middle first, so the file name stays whole ("/home/…/lote 05/factura
// marzo.pdf"); only a name wider than the whole width is itself cut in its
// middle, after "…/".
#include <QFontMetrics>
#include <QString>

QString rutaQueCabe(const QString& ruta, const QFontMetrics& medidas, int ancho);
