#include "centrado.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centrarEnPantalla(QWidget& ventana)
{
    const QScreen* pantalla = ventana.screen() != nullptr ? ventana.screen() : QGuiApplication::primaryScreen();
    if (pantalla == nullptr)
        return;
    const QRect marco = ventana.frameGeometry();
    ventana.move(pantalla->availableGeometry().center() - marco.center() + marco.topLeft());
}
