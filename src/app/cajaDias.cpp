#include "cajaDias.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Keys that edit without typing, or that move and step.
bool teclaPermitida(const QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Cut) || evento->matches(QKeySequence::Paste))
        return false;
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

bool esBotonDelMedio(const QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(evento)->button() == Qt::MiddleButton;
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
    lineEdit()->installEventFilter(this);
    // The box tells of new values (also set from code); its text field of
    // edits by keys, which may leave a text that is no number.
    connect(this, &QSpinBox::textChanged, this, &CajaDias::avisar);
    connect(lineEdit(), &QLineEdit::textChanged, this, &CajaDias::avisar);
}

int CajaDias::dias() const
{
    bool esNumero = false;
    const int valor = text().toInt(&esNumero);
    return esNumero ? std::clamp(valor, minimum(), maximum()) : minimum();
}

void CajaDias::avisar()
{
    textoAvisado_ = lineEdit()->text();
    if (alCambiarTexto)
        alCambiarTexto();
}

bool CajaDias::event(QEvent* evento)
{
    const bool resultado = QSpinBox::event(evento);
    // The spin box rewrites its text on focus-out, Enter and steps without
    // a signal; such a change is told like any other.
    if (lineEdit()->text() != textoAvisado_)
        avisar();
    return resultado;
}

bool CajaDias::eventFilter(QObject* objeto, QEvent* evento)
{
    // The middle button pastes the selection on X11.
    if (objeto == lineEdit() && esBotonDelMedio(evento))
        return true;
    return QSpinBox::eventFilter(objeto, evento);
}

void CajaDias::keyPressEvent(QKeyEvent* evento)
{
    if (!teclaPermitida(evento)) {
        evento->accept();
        return;
    }
    QSpinBox::keyPressEvent(evento);
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && alPulsarEnter) {
        if (lineEdit()->text() != textoAvisado_)
            avisar();
        alPulsarEnter();
    }
}

QValidator::State CajaDias::validate(QString& texto, int& posicion) const
{
    // An empty box is a value (1), so the box does not put its old number back.
    return texto.isEmpty() ? QValidator::Acceptable : QSpinBox::validate(texto, posicion);
}

int CajaDias::valueFromText(const QString& texto) const
{
    return texto.isEmpty() ? minimum() : QSpinBox::valueFromText(texto);
}
