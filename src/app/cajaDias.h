#pragma once
// The day-count box: changed only by its arrows, the Up and Down keys, the
// Delete key and Undo; typing, pasting (also with the middle button) and
// cutting are refused. An empty text counts as 1 and stays as it is; the
// box never changes its text without telling.
#include <QSpinBox>

#include <functional>

class CajaDias final : public QSpinBox {
public:
    explicit CajaDias(QWidget* padre);

    int dias() const;

    // Runs on every change of the text, also one that is no number.
    std::function<void()> alCambiarTexto;
    // Runs after Enter in the box.
    std::function<void()> alPulsarEnter;

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    QValidator::State validate(QString& texto, int& posicion) const override;
    int valueFromText(const QString& texto) const override;

private:
    void avisar();

    // The text the last notice told of.
    QString textoAvisado_;
};
