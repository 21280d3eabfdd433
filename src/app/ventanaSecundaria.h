#pragma once
// What the help and About windows share: a fixed size with only a close box,
// an OK-kind button that holds the focus and closes the window, Esc that
// does nothing, and texts placed at drawn pixel positions.
#include <QDialog>
#include <QFont>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class VentanaSecundaria : public QDialog {
public:
    VentanaSecundaria(QWidget* dueno, const QString& titulo, QSize areaCliente);

protected:
    // The OK-kind button with its check-mark picture: the default button,
    // focused whenever the window opens; it closes the window with OK.
    QPushButton* crearBotonAceptar(const QString& texto, QRect rectangulo);

    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QPushButton* botonAceptar_ = nullptr;
};

QLabel* etiquetaEn(QWidget* padre, const QString& texto, QPoint lugar, const QFont& fuente);

// A multi-line text box with a vertical scroll bar; Enter inside it never
// reaches the window's default button.
QPlainTextEdit* cajaDeTexto(QWidget* padre, const QString& texto, QRect rectangulo, bool soloLectura);

QFont fuenteDe(const QFont& base, const QString& familia, int puntos, bool negrita);
