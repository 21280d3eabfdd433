#include "cajaDias.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// Keys that edit without typing, or that move and step.
bool teclaPermitida(const QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Undo))
        return true;
    switch (evento->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

CajaDias::CajaDias(QWidget* padre) : QSpinBox(padre)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    lineEdit()->setAcceptDrops(false);
    // The box tells of new values (also set from code); its text field of
    // edits by keys, which may leave a text that is no number.
    const auto avisar = [this] {
        if (alCambiarTexto)
            alCambiarTexto();
    };
    connect(this, &QSpinBox::textChanged, this, avisar);
    connect(lineEdit(), &QLineEdit::textChanged, this, avisar);
}

int CajaDias::dias() const
{
    bool esNumero = false;
    const int valor = text().toInt(&esNumero);
    return esNumero ? std::clamp(valor, minimum(), maximum()) : minimum();
}

void CajaDias::keyPressEvent(QKeyEvent* evento)
{
    if (teclaPermitida(evento))
        QSpinBox::keyPressEvent(evento);
    else
        evento->accept();
}
