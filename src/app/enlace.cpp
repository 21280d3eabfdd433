/*
 * Makes a QLabel behave as a link: it sets itself underlined and in a readable blue, takes
 * keyboard focus, and calls alActivar on a left click released inside it, on Return, Enter or
 * Space, and on a screen reader's press action. The accessibility factory is installed once, by
 * the first link built. It wraps each Enlace in EnlaceAccesible, which reports the link role and
 * uses the visible text as the name when none is set.
 */
#include "enlace.h"

#include "colores.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

class EnlaceAccesible final : public QAccessibleWidget {
public:
    explicit EnlaceAccesible(Enlace* enlace) : QAccessibleWidget(enlace, QAccessible::Link) {}

    QString text(QAccessible::Text tipo) const override
    {
        // The cast holds because the factory builds this interface only for Enlace objects.
        const auto* enlace = static_cast<const Enlace*>(widget());
        // A link with no explicit accessible name is read by its own text; every other kind of
        // text goes to the default.
        if (tipo == QAccessible::Name && enlace->accessibleName().isEmpty())
            return enlace->text();
        return QAccessibleWidget::text(tipo);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& accion) override
    {
        // A reader's press goes through the same activar as a click or a key, so alActivar has a
        // single entry point.
        if (accion == pressAction())
            static_cast<Enlace*>(widget())->activar();
        else
            QAccessibleWidget::doAction(accion);
    }
};

QAccessibleInterface* fabricaDeEnlaces(const QString&, QObject* objeto)
{
    auto* enlace = qobject_cast<Enlace*>(objeto);
    // Any object that is not an Enlace gets no interface from this factory.
    return enlace != nullptr ? new EnlaceAccesible(enlace) : nullptr;
}

} // namespace

Enlace::Enlace(const QString& texto, QWidget* padre) : QLabel(texto, padre)
{
    // The function-local static runs installFactory once per process, on the first Enlace made,
    // however many links follow.
    static const bool fabricaInstalada = (QAccessible::installFactory(fabricaDeEnlaces), true);
    (void)fabricaInstalada;
    // Plain text, so a text that looks like markup is shown as written.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont subrayada = font();
    subrayada.setUnderline(true);
    setFont(subrayada);
    QPalette azul = palette();
    azul.setColor(QPalette::WindowText, colorLegible(azul, Qt::blue, QColor(130, 180, 255)));
    setPalette(azul);
}

void Enlace::activar()
{
    // With no alActivar set, activating does nothing.
    if (alActivar)
        alActivar();
}

void Enlace::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activar();
        // Accepting the key keeps it from going on to the parent, so Enter here never reaches a
        // dialog's default button.
        evento->accept();
        break;
    default:
        QLabel::keyPressEvent(evento);
    }
}

void Enlace::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only a release inside the label counts, so pressing and then dragging off the link does not
    // follow it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        activar();
    QLabel::mouseReleaseEvent(evento);
}

void Enlace::paintEvent(QPaintEvent* evento)
{
    QLabel::paintEvent(evento);
    if (!hasFocus())
        return;
    // The focused link is framed, as a focused button is.
    QPainter pintor(this);
    QStyleOptionFocusRect opcion;
    opcion.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcion, &pintor, this);
}
