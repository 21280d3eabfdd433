/*
 * A base dialog for fixed-size secondary windows, plus helpers that place labels and text boxes at
 * given pixel positions. The constructor sets the title, the size and an 8-point font;
 * crearBotonAceptar makes the default button that accepts, and showEvent gives it the focus on
 * each showing. keyPressEvent drops Esc. Read-only text boxes get a filter that eats Enter, so the
 * default button is not pressed from inside them.
 */
#include "ventanaSecundaria.h"

#include "marcoDeDialogo.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Swallows Enter in a read-only text box, which would otherwise pass it on.
class SinEnter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Only key presses are examined; every other event passes on.
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true consumes Return and keypad Enter; other keys reach the box.
        return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    }
};

} // namespace

VentanaSecundaria::VentanaSecundaria(QWidget* dueno, const QString& titulo, QSize areaCliente) : QDialog(dueno)
{
    setWindowTitle(titulo);
    setWindowFlags(soloCerrar(windowFlags()));
    setFixedSize(areaCliente);
    // Children with no font of their own inherit this 8-point one from the dialog.
    QFont fuente = QApplication::font();
    fuente.setPointSize(8);
    setFont(fuente);
}

void VentanaSecundaria::keyPressEvent(QKeyEvent* evento)
{
    // Esc does not close these windows; only their button and close box do.
    if (evento->key() == Qt::Key_Escape)
        evento->accept();
    else
        QDialog::keyPressEvent(evento);
}

QPushButton* VentanaSecundaria::crearBotonAceptar(const QString& texto, QRect rectangulo)
{
    botonAceptar_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), texto, this);
    botonAceptar_->setGeometry(rectangulo);
    botonAceptar_->setDefault(true);
    connect(botonAceptar_, &QPushButton::clicked, this, &QDialog::accept);
    return botonAceptar_;
}

void VentanaSecundaria::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // There is no button until crearBotonAceptar runs, so a window without one skips this.
    if (botonAceptar_ != nullptr)
        botonAceptar_->setFocus();
}

void VentanaSecundaria::hideEvent(QHideEvent* evento)
{
    // Where the window was left, also when the user moved it, is where it
    // opens next time; only the first showing is centred over the owner.
    move(pos());
    QDialog::hideEvent(evento);
}

QLabel* etiquetaEn(QWidget* padre, const QString& texto, QPoint lugar, const QFont& fuente)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setFont(fuente);
    etiqueta->adjustSize();
    etiqueta->move(lugar);
    return etiqueta;
}

QPlainTextEdit* cajaDeTexto(QWidget* padre, const QString& texto, QRect rectangulo, bool soloLectura)
{
    auto* caja = new QPlainTextEdit(texto, padre);
    caja->setGeometry(rectangulo);
    caja->setReadOnly(soloLectura);
    caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caja->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    caja->setTabChangesFocus(true);
    // The filter's parent is the box, so it is deleted along with it.
    if (soloLectura)
        caja->installEventFilter(new SinEnter(caja));
    return caja;
}

QFont fuenteDe(const QFont& base, const QString& familia, int puntos, bool negrita)
{
    QFont fuente = base;
    if (!familia.isEmpty())
        fuente.setFamily(familia);
    fuente.setPointSize(puntos);
    fuente.setBold(negrita);
    return fuente;
}
