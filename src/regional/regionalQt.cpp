#include "regionalQt.h"

namespace {

bool esLetraDeCampo(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// The date separator is what stands between the first two fields of the
// picture, when it is punctuation (not blanks or letters): "/" in "d/M/yy",
// "." in "dd.MM.yy". "d MMM yyyy" has none.
QString separadorDeFecha(const QString& formato)
{
    qsizetype i = 0;
    while (i < formato.size() && !esLetraDeCampo(formato[i]))
        ++i;
    const QChar letra = i < formato.size() ? formato[i] : QChar();
    while (i < formato.size() && formato[i] == letra)
        ++i;
    QString separador;
    while (i < formato.size() && !esLetraDeCampo(formato[i])) {
        if (formato[i].isSpace() || formato[i].isLetter() || formato[i] == u'\'')
            return {};
        separador += formato[i++];
    }
    return i < formato.size() ? separador : QString();
}

// The Qt picture in core's picture language: the separator becomes '/', and
// any other '/' is quoted so it stays a literal.
QString patronDeFecha(const QString& formato, const QString& separador)
{
    QString patron;
    bool entreComillas = false;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato[i];
        if (c == u'\'')
            entreComillas = !entreComillas;
        if (!entreComillas && !separador.isEmpty() && formato.mid(i, separador.size()) == separador) {
            patron += u'/';
            i += separador.size();
            continue;
        }
        patron += !entreComillas && c == u'/' ? QStringLiteral("'/'") : QString(c);
        ++i;
    }
    return patron;
}

// The picture with the text in quotes, quotes included, turned into quote
// marks, so that letters of literal words are not taken for fields.
QString camposDe(const QString& formato)
{
    QString campos = formato;
    bool entreComillas = false;
    for (QChar& c : campos) {
        if (c == u'\'')
            entreComillas = !entreComillas;
        else if (entreComillas)
            c = u'\'';
    }
    return campos;
}

qsizetype primeraDe(const QString& campos, std::initializer_list<QChar> letras)
{
    qsizetype primera = -1;
    for (const QChar letra : letras) {
        const qsizetype posicion = campos.indexOf(letra);
        if (posicion >= 0 && (primera < 0 || posicion < primera))
            primera = posicion;
    }
    return primera;
}

// The time separator is what stands between the hour and the minute fields
// when it is punctuation only: ":" in "HH:mm:ss", "." in "H.mm.ss". Pictures
// that write words or blanks there ("HH 'h' mm", "H時mm分", "h시 m분") have none.
QString separadorDeHora(const QString& campos, qsizetype finHora)
{
    const qsizetype minutos = campos.indexOf(u'm', finHora);
    if (minutos <= finHora)
        return {};
    const QString separador = campos.mid(finHora, minutos - finHora);
    for (const QChar c : separador)
        if (c == u'\'' || !(c.isPunct() || c.isSymbol()))
            return {};
    return separador;
}

void leerHora(const QString& formato, ConfiguracionRegional& regional)
{
    const QString campos = camposDe(formato);
    const qsizetype hora = primeraDe(campos, {u'h', u'H'});
    // "a"/"A" is the AM/PM mark, "B" the day period ("上午", "下午").
    const qsizetype marca = primeraDe(campos, {u'a', u'A', u'B'});
    regional.reloj24 = marca < 0;
    regional.marcaAntesDeLaHora = marca >= 0 && hora >= 0 && marca < hora;
    if (hora < 0)
        return;
    qsizetype fin = hora;
    while (fin < campos.size() && campos[fin] == campos[hora])
        ++fin;
    regional.horaConCero = fin - hora >= 2;
    const QString separador = separadorDeHora(campos, fin);
    if (!separador.isEmpty())
        regional.separadorHora = separador.toStdString(); // otherwise ":" stands
}

} // namespace

ConfiguracionRegional configuracionRegionalDe(const QLocale& locale)
{
    ConfiguracionRegional regional;
    const QString formatoFecha = locale.dateFormat(QLocale::ShortFormat);
    const QString separador = separadorDeFecha(formatoFecha);
    if (!separador.isEmpty())
        regional.separadorFecha = separador.toStdString();
    regional.patronFechaCorta = patronDeFecha(formatoFecha, separador).toStdString();

    leerHora(locale.timeFormat(QLocale::LongFormat), regional);
    regional.textoAM = locale.amText().toStdString();
    regional.textoPM = locale.pmText().toStdString();

    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty()) {
        const qsizetype largo = decimal.at(0).isHighSurrogate() && decimal.size() > 1 ? 2 : 1;
        regional.separadorDecimal = decimal.left(largo).toStdString();
    }

    for (int mes = 1; mes <= 12; ++mes) {
        regional.mesesCortos[mes - 1] = locale.monthName(mes, QLocale::ShortFormat).toStdString();
        regional.mesesLargos[mes - 1] = locale.monthName(mes, QLocale::LongFormat).toStdString();
    }
    for (int dia = 0; dia < 7; ++dia) {
        const int diaQt = dia == 0 ? 7 : dia; // Qt counts from Monday = 1 to Sunday = 7
        regional.diasCortos[dia] = locale.dayName(diaQt, QLocale::ShortFormat).toStdString();
        regional.diasLargos[dia] = locale.dayName(diaQt, QLocale::LongFormat).toStdString();
    }
    return regional;
}
