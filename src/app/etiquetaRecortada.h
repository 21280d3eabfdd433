#pragma once
// A one-line label that tells of a path ("Copiando /home/…/lote 05/factura
// marzo.pdf"): when too long for it, the path is drawn to fit with its file
// name whole (see rutaQueCabe); its text stays whole for a screen reader.
#include <QLabel>

class EtiquetaRecortada final : public QLabel {
public:
    using QLabel::QLabel;

    // The text is the introduction followed by the path.
    void fijarRuta(const QString& introduccion, const QString& ruta);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    qsizetype largoIntroduccion_ = 0;
};
