/*
 * Places a window on its screen's available area, either centred or pulled back inside it.
 * pantallaDe gives the widget's screen or else the primary one, and marcoDe measures the window
 * manager's frame, guessing one before the window is framed. rectanguloQueCabe does the geometry
 * on plain rectangles, frame included. ajustarAPantalla applies it to the widget, first lowering
 * the minimum size so the resize is not blocked.
 */
#include "centrado.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

const QScreen* pantallaDe(const QWidget& ventana)
{
    // May still be null when the application has no screen; both callers then do nothing.
    return ventana.screen() != nullptr ? ventana.screen() : QGuiApplication::primaryScreen();
}

// The window manager's frame; before the window is framed, a title bar and
// thin borders as most desktops draw them.
QMargins marcoDe(const QWidget& ventana)
{
    const QRect marco = ventana.frameGeometry();
    const QRect cliente = ventana.geometry();
    // Equal rectangles mean the frame is not known yet.
    if (marco != cliente)
        return {cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                marco.bottom() - cliente.bottom()};
    constexpr int borde = 4;
    // For a title bar height of 20 the guess is 4 on the left, right and bottom and 28 on top.
    const int titulo = ventana.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * borde;
    return {borde, titulo, borde, borde};
}

} // namespace

void centrarEnPantalla(QWidget& ventana)
{
    const QScreen* pantalla = pantallaDe(ventana);
    if (pantalla == nullptr)
        return;
    const QRect marco = ventana.frameGeometry();
    // move() places the frame's top-left: for an area of 1920 by 1080 and a 400 by 300 frame at
    // the origin, the centres (959, 539) and (199, 149) give (760, 390).
    ventana.move(pantalla->availableGeometry().center() - marco.center() + marco.topLeft());
}

QRect rectanguloQueCabe(QRect cliente, QMargins marco, QRect disponible)
{
    // The client may be at most the area less the frame: 1000 by 800 with margins 4, 28, 4, 4
    // gives 992 by 768.
    const QSize maximo = disponible.size().shrunkBy(marco);
    QRect conMarco = QRect(cliente.topLeft(), cliente.size().boundedTo(maximo)).marginsAdded(marco);
    // With margins of 4 and an area of x 0 to 1023, a 300-wide client at x 900 spans 896 to 1199
    // framed, moves to 720 to 1023 and comes back as x 724.
    if (conMarco.right() > disponible.right())
        conMarco.moveRight(disponible.right());
    if (conMarco.bottom() > disponible.bottom())
        conMarco.moveBottom(disponible.bottom());
    if (conMarco.left() < disponible.left())
        conMarco.moveLeft(disponible.left());
    if (conMarco.top() < disponible.top())
        conMarco.moveTop(disponible.top());
    return conMarco.marginsRemoved(marco);
}

void ajustarAPantalla(QWidget& ventana)
{
    const QScreen* pantalla = pantallaDe(ventana);
    if (pantalla == nullptr)
        return;
    const QMargins marco = marcoDe(ventana);
    const QRect disponible = pantalla->availableGeometry();
    // Lowered first, as resize cannot go below the minimum size.
    ventana.setMinimumSize(ventana.minimumSize().boundedTo(disponible.size().shrunkBy(marco)));
    const QRect cabe = rectanguloQueCabe(ventana.geometry(), marco, disponible);
    if (cabe.size() != ventana.size())
        ventana.resize(cabe.size());
    if (cabe.topLeft() != ventana.geometry().topLeft())
        ventana.move(cabe.topLeft() - QPoint(marco.left(), marco.top()));
}
