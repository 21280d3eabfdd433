#pragma once
// Keeps child controls at their drawn pixel rectangles and moves or
// stretches them with their container by their anchors, as the layout was
// drawn: anchored left and right stretches, right alone follows the right
// edge, and the same for top and bottom.
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

enum Ancla { anclaIzquierda = 1, anclaArriba = 2, anclaDerecha = 4, anclaAbajo = 8 };
constexpr int anclasPorDefecto = anclaIzquierda | anclaArriba;
constexpr int mismasAnclas = -1;

class Anclaje final : public QObject {
public:
    // tamanoDibujado: the container's size the rectangles were drawn for.
    Anclaje(QWidget* contenedor, QSize tamanoDibujado);

    // alEstrechar: the left and right anchors that hold while the container
    // is narrower than drawn, so a row can give way in a field rather than
    // run its controls into each other.
    void colocar(QWidget* control, QRect rectangulo, int anclas = anclasPorDefecto, int alEstrechar = mismasAnclas);

    // The least container size at which the controls still lie as drawn:
    // inside the container, a control beside (or above) another still
    // beside it, one inside another still inside, and one that stretches
    // no smaller than its own least size.
    QSize tamanoMinimo() const;

    // Where a placed control lies in a container of the given size.
    QRect rectanguloEn(const QWidget* control, QSize contenedor) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Control {
        QWidget* widget;
        QRect rectangulo;
        int anclas;
        int anclasAlEstrechar;
    };

    QRect rectanguloEn(const Control& control, QSize contenedor) const;

    QWidget* contenedor_;
    QSize tamanoDibujado_;
    std::vector<Control> controles_;
};
