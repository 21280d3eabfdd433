#pragma once
// A web or mail address shown as a link: blue and underlined, reached with
// Tab, followed with a click, Enter or Space, and told to a screen reader as
// a link it can press.
#include <QLabel>

#include <functional>

class Enlace final : public QLabel {
    // Its own class name is what the accessibility layer looks up.
    Q_OBJECT

public:
    Enlace(const QString& texto, QWidget* padre);

    std::function<void()> alActivar;
    void activar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};
