#pragma once
// Draws a list column of paths so that each fits its cell with its file name
// whole (see rutaQueCabe); the model's text, which a screen reader reads,
// stays the whole path.
#include <QStyledItemDelegate>

class DelegadoDeRutas final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell's options with its text made to fit the cell.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override;
};
