#include "accesibilidad.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDateEdit>

namespace {

// Not shown to the reader: no role, invisible, nothing to focus.
class Decoracion final : public QAccessibleWidget {
public:
    explicit Decoracion(QWidget* control) : QAccessibleWidget(control, QAccessible::NoRole) {}

    QAccessible::State state() const override
    {
        QAccessible::State estado;
        estado.invisible = true;
        return estado;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// The drop-down: named by its accessible name (Qt names it by its choice
// on Linux), its choice as its value, the pop-up list as its one child.
class ListaConNombre final : public QAccessibleWidget {
public:
    explicit ListaConNombre(QComboBox* lista) : QAccessibleWidget(lista, QAccessible::ComboBox) {}

    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Value || (tipo == QAccessible::Name && lista()->accessibleName().isEmpty()))
            return lista()->currentText();
        return QAccessibleWidget::text(tipo);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int indice) const override
    {
        return indice == 0 ? QAccessible::queryAccessibleInterface(lista()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override
    {
        return hijo != nullptr && hijo->object() == lista()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& accion) override
    {
        if (accion == showMenuAction() || accion == pressAction())
            lista()->showPopup();
        else
            QAccessibleWidget::doAction(accion);
    }

private:
    QComboBox* lista() const { return static_cast<QComboBox*>(widget()); }
};

// The date picker: its value is the date as it shows it, and it has no
// numeric value (Qt's own spin box interface reads a date edit's as 0).
class FechaAccesible final : public QAccessibleWidget {
public:
    explicit FechaAccesible(QDateEdit* fecha) : QAccessibleWidget(fecha, QAccessible::SpinBox) {}

    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Value)
            return fecha()->text();
        return QAccessibleWidget::text(tipo);
    }
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() + QStringList{increaseAction(), decreaseAction()};
    }
    void doAction(const QString& accion) override
    {
        if (accion == increaseAction())
            fecha()->stepUp();
        else if (accion == decreaseAction())
            fecha()->stepDown();
        else
            QAccessibleWidget::doAction(accion);
    }

private:
    QDateEdit* fecha() const { return static_cast<QDateEdit*>(widget()); }
};

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto)
{
    auto* control = qobject_cast<QWidget*>(objeto);
    if (control == nullptr)
        return nullptr;
    // Only objects of exactly these classes: a subclass has its own.
    if (clase != QLatin1String(objeto->metaObject()->className()))
        return nullptr;
    // A frame that holds controls is no decoration.
    const bool marcoVacio = clase == QLatin1String("QFrame") && control->findChildren<QWidget*>().isEmpty();
    if (marcoVacio || clase == QLatin1String("QSizeGrip"))
        return new Decoracion(control);
    if (clase == QLatin1String("QComboBox"))
        return new ListaConNombre(static_cast<QComboBox*>(control));
    if (clase == QLatin1String("QDateEdit"))
        return new FechaAccesible(static_cast<QDateEdit*>(control));
    return nullptr;
}

} // namespace

void instalarAccesibilidad()
{
    static const bool instalada = (QAccessible::installFactory(fabrica), true);
    (void)instalada;
}

