#include "etiquetaRecortada.h"

#include <QPainter>

void EtiquetaRecortada::paintEvent(QPaintEvent* evento)
{
    const QRect area = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(evento);
        return;
    }
    QPainter pintor(this);
    pintor.setPen(palette().color(foregroundRole()));
    pintor.drawText(area, static_cast<int>(alignment()),
                    fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}
