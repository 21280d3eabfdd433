#include "delegadoDeRutas.h"

#include "rutaQueCabe.h"

#include <QApplication>
#include <QStyle>

void DelegadoDeRutas::initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const
{
    QStyledItemDelegate::initStyleOption(opcion, indice);
    // Without a cell (when its size is asked) the text stays whole.
    if (opcion->rect.width() <= 0)
        return;
    const QWidget* vista = opcion->widget;
    const QStyle* estilo = vista != nullptr ? vista->style() : QApplication::style();
    // The style draws the text inside a margin on each side of its area.
    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    const int ancho = estilo->subElementRect(QStyle::SE_ItemViewItemText, opcion, vista).width() - 2 * margen;
    opcion->text = rutaQueCabe(opcion->text, opcion->fontMetrics, ancho);
}
