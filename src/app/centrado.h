#pragma once
// Places windows on the screen: in its middle, and inside what the screen
// has free (the panels of the desktop left out).
#include <QMargins>
#include <QRect>

class QWidget;

void centrarEnPantalla(QWidget& ventana);

// The window's client rectangle brought inside the available area, frame
// included: a size that does not fit shrinks to what does, a place partly
// or wholly off the area moves onto it.
QRect rectanguloQueCabe(QRect cliente, QMargins marco, QRect disponible);

// The window and its minimum size made to fit the available area of its
// screen (the minimum gives way where the screen is smaller).
void ajustarAPantalla(QWidget& ventana);
