#pragma once
// The day-count box: changed only by its arrows, the Up and Down keys, the
// Delete key and Undo; typing, pasting and cutting are refused. A text that
// does not read as a whole number counts as 1.
#include <QSpinBox>

#include <functional>

class CajaDias final : public QSpinBox {
public:
    explicit CajaDias(QWidget* padre);

    int dias() const;

    // Runs on every change of the text, also one that is no number.
    std::function<void()> alCambiarTexto;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};
