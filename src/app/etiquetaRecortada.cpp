/*
 * Keeps the length of the introduction, so that painting can split the text back into introduction
 * and path.
 */
#include "etiquetaRecortada.h"

#include "rutaQueCabe.h"

#include <QPainter>

void EtiquetaRecortada::fijarRuta(const QString& introduccion, const QString& ruta)
{
    largoIntroduccion_ = introduccion.size();
    setText(introduccion + ruta);
}

void EtiquetaRecortada::paintEvent(QPaintEvent* evento)
{
    const QRect area = contentsRect();
    // Text that fits is painted by QLabel as usual. Otherwise the introduction is drawn whole and
    // the path gets only the width left: a 300 px area with an 80 px introduction leaves 220 px
    // for rutaQueCabe.
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(evento);
        return;
    }
    const QString introduccion = text().left(largoIntroduccion_);
    QPainter pintor(this);
    pintor.setPen(palette().color(foregroundRole()));
    pintor.drawText(area, static_cast<int>(alignment()),
                    introduccion + rutaQueCabe(text().mid(largoIntroduccion_), fontMetrics(),
                                               area.width() - fontMetrics().horizontalAdvance(introduccion)));
}
