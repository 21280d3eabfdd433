#pragma once
// Colours drawn for a light window that would be hard to read on a dark
// palette: their lighter twins where the palette is dark, as they are
// elsewhere.
#include <QColor>
#include <QPalette>

inline bool paletaOscura(const QPalette& paleta)
{
    return paleta.color(QPalette::Window).lightness() < 128;
}

inline QColor colorLegible(const QPalette& paleta, QColor claro, QColor oscuro)
{
    return paletaOscura(paleta) ? oscuro : claro;
}
