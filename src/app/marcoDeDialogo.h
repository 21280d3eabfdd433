#pragma once
// The frame a dialog asks the window manager for: a title bar with a close
// button, nothing to minimise or maximise.
#include <Qt>

inline Qt::WindowFlags soloCerrar(Qt::WindowFlags banderas)
{
    banderas &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    return banderas | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}
