#pragma once
// A one-line label whose text, when too long for it, is drawn without its
// middle ("Copiando /home/…/lote 05/factura.pdf"), so the file name stays in
// view; its text stays whole for a screen reader.
#include <QLabel>

class EtiquetaRecortada final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
