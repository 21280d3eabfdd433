#include "anclas.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// One axis: the new start and length for a change of the container's length.
void mover(int& inicio, int& largo, int cambio, bool anclaInicio, bool anclaFin)
{
    if (anclaInicio && anclaFin)
        largo += cambio;
    else if (anclaFin)
        inicio += cambio;
}

// One axis of a control: where it starts and ends as drawn, whether each
// edge follows the container's far side, and the least length it may take.
struct Tramo {
    int inicio, fin;
    bool inicioSigue, finSigue;
    int minimo;
};

Tramo tramo(int inicio, int largo, bool anclaInicio, bool anclaFin, int minimo)
{
    return {inicio, inicio + largo, anclaFin && !anclaInicio, anclaFin, anclaInicio && anclaFin ? minimo : largo};
}

// How much the container may shrink before the edge `menor`, which does or
// does not follow it, passes `mayor`.
int holgura(int menor, bool menorSigue, int mayor, bool mayorSigue)
{
    return mayorSigue && !menorSigue ? mayor - menor : std::numeric_limits<int>::max();
}

bool seCruzan(int inicioA, int finA, int inicioB, int finB)
{
    return inicioA < finB && inicioB < finA;
}

// How much the container may shrink along one axis: a, b the tramos of two
// controls on it; juntos, whether they share the other axis as drawn.
int holguraEntre(const Tramo& a, const Tramo& b, bool juntos)
{
    if (a.inicio <= b.inicio && b.fin <= a.fin)
        return std::min(holgura(a.inicio, a.inicioSigue, b.inicio, b.inicioSigue),
                        holgura(b.fin, b.finSigue, a.fin, a.finSigue));
    if (juntos && a.fin <= b.inicio)
        return holgura(a.fin, a.finSigue, b.inicio, b.inicioSigue);
    return std::numeric_limits<int>::max();
}

// The same for one control alone in a container of that length.
int holguraPropia(const Tramo& t, int largoDibujado)
{
    return std::min({holgura(0, false, t.inicio, t.inicioSigue), holgura(t.fin, t.finSigue, largoDibujado, true),
                     holgura(t.inicio + t.minimo, t.inicioSigue, t.fin, t.finSigue)});
}

// A control's least size: what it asks for, or more where it was given more.
QSize minimo(const QWidget& control)
{
    return control.minimumSize().expandedTo(control.minimumSizeHint());
}

} // namespace

Anclaje::Anclaje(QWidget* contenedor, QSize tamanoDibujado)
    : QObject(contenedor), contenedor_(contenedor), tamanoDibujado_(tamanoDibujado)
{
    contenedor->installEventFilter(this);
}

void Anclaje::colocar(QWidget* control, QRect rectangulo, int anclas, int alEstrechar)
{
    const int deLado = anclaIzquierda | anclaDerecha;
    controles_.push_back(
        {control, rectangulo, anclas, alEstrechar == mismasAnclas ? anclas : (anclas & ~deLado) | (alEstrechar & deLado)});
    control->setGeometry(rectanguloEn(controles_.back(), contenedor_->size()));
}

bool Anclaje::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == contenedor_ && evento->type() == QEvent::Resize)
        for (const Control& control : controles_)
            control.widget->setGeometry(rectanguloEn(control, contenedor_->size()));
    return false;
}

QRect Anclaje::rectanguloEn(const QWidget* control, QSize contenedor) const
{
    for (const Control& colocado : controles_)
        if (colocado.widget == control)
            return rectanguloEn(colocado, contenedor);
    return control->geometry();
}

QRect Anclaje::rectanguloEn(const Control& control, QSize contenedor) const
{
    int x = control.rectangulo.x(), ancho = control.rectangulo.width();
    int y = control.rectangulo.y(), alto = control.rectangulo.height();
    const int cambio = contenedor.width() - tamanoDibujado_.width();
    const int deLado = cambio < 0 ? control.anclasAlEstrechar : control.anclas;
    mover(x, ancho, cambio, deLado & anclaIzquierda, deLado & anclaDerecha);
    mover(y, alto, contenedor.height() - tamanoDibujado_.height(), control.anclas & anclaArriba,
          control.anclas & anclaAbajo);
    return {x, y, ancho, alto};
}

QSize Anclaje::tamanoMinimo() const
{
    const auto horizontal = [](const Control& c) {
        return tramo(c.rectangulo.x(), c.rectangulo.width(), c.anclasAlEstrechar & anclaIzquierda,
                     c.anclasAlEstrechar & anclaDerecha, minimo(*c.widget).width());
    };
    const auto vertical = [](const Control& c) {
        return tramo(c.rectangulo.y(), c.rectangulo.height(), c.anclas & anclaArriba, c.anclas & anclaAbajo,
                     minimo(*c.widget).height());
    };
    int ancho = std::numeric_limits<int>::max(), alto = std::numeric_limits<int>::max();
    for (const Control& a : controles_) {
        const Tramo ax = horizontal(a), ay = vertical(a);
        ancho = std::min(ancho, holguraPropia(ax, tamanoDibujado_.width()));
        alto = std::min(alto, holguraPropia(ay, tamanoDibujado_.height()));
        for (const Control& b : controles_) {
            if (&a == &b)
                continue;
            const Tramo bx = horizontal(b), by = vertical(b);
            ancho = std::min(ancho, holguraEntre(ax, bx, seCruzan(ay.inicio, ay.fin, by.inicio, by.fin)));
            alto = std::min(alto, holguraEntre(ay, by, seCruzan(ax.inicio, ax.fin, bx.inicio, bx.fin)));
        }
    }
    return {tamanoDibujado_.width() - std::max(ancho, 0), tamanoDibujado_.height() - std::max(alto, 0)};
}
