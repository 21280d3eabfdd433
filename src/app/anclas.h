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

class Anclaje final : public QObject {
public:
    // tamanoDibujado: the container's size the rectangles were drawn for.
    Anclaje(QWidget* contenedor, QSize tamanoDibujado);

    void colocar(QWidget* control, QRect rectangulo, int anclas = anclasPorDefecto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Control {
        QWidget* widget;
        QRect rectangulo;
        int anclas;
    };

    void ajustar(const Control& control) const;

    QWidget* contenedor_;
    QSize tamanoDibujado_;
    std::vector<Control> controles_;
};
