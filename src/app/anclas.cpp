#include "anclas.h"

#include <QEvent>
#include <QWidget>

namespace {

// One axis: the new start and length for a change of the container's length.
void mover(int& inicio, int& largo, int cambio, bool anclaInicio, bool anclaFin)
{
    if (anclaInicio && anclaFin)
        largo += cambio;
    else if (anclaFin)
        inicio += cambio;
}

} // namespace

Anclaje::Anclaje(QWidget* contenedor, QSize tamanoDibujado)
    : QObject(contenedor), contenedor_(contenedor), tamanoDibujado_(tamanoDibujado)
{
    contenedor->installEventFilter(this);
}

void Anclaje::colocar(QWidget* control, QRect rectangulo, int anclas)
{
    controles_.push_back({control, rectangulo, anclas});
    ajustar(controles_.back());
}

bool Anclaje::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == contenedor_ && evento->type() == QEvent::Resize)
        for (const Control& control : controles_)
            ajustar(control);
    return false;
}

void Anclaje::ajustar(const Control& control) const
{
    int x = control.rectangulo.x(), ancho = control.rectangulo.width();
    int y = control.rectangulo.y(), alto = control.rectangulo.height();
    mover(x, ancho, contenedor_->width() - tamanoDibujado_.width(), control.anclas & anclaIzquierda,
          control.anclas & anclaDerecha);
    mover(y, alto, contenedor_->height() - tamanoDibujado_.height(), control.anclas & anclaArriba,
          control.anclas & anclaAbajo);
    control.widget->setGeometry(x, y, ancho, alto);
}
