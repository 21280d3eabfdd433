/*
 * A date edit with a calendar pop-up, shown in the region's short date picture with two-digit
 * years widened to four.
 */
#include "selectorFecha.h"

SelectorFecha::SelectorFecha(QWidget* padre) : QDateEdit(padre)
{
    setCalendarPopup(true);
    fijarFormatoDe(QLocale::system());
}

void SelectorFecha::fijarFormatoDe(const QLocale& region)
{
    setDisplayFormat(formatoConAnioCompleto(region.dateFormat(QLocale::ShortFormat)));
}

bool SelectorFecha::focusNextPrevChild(bool siguiente)
{
    // QWidget's version, not QDateEdit's, lets Tab move to the next widget instead of the next
    // date field.
    return QWidget::focusNextPrevChild(siguiente);
}

QString formatoConAnioCompleto(const QString& formato)
{
    QString resultado;
    bool entreComillas = false;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato[i];
        if (c == u'\'') {
            entreComillas = !entreComillas;
            resultado += c;
            ++i;
            continue;
        }
        qsizetype fin = i + 1;
        if (!entreComillas && c == u'y')
            while (fin < formato.size() && formato[fin] == u'y')
                ++fin;
        const qsizetype largo = fin - i;
        // "dd/MM/yy" becomes "dd/MM/yyyy"; a run of one, three or four y's is copied unchanged.
        resultado += !entreComillas && c == u'y' && largo == 2 ? QStringLiteral("yyyy") : formato.mid(i, largo);
        i = fin;
    }
    return resultado;
}
