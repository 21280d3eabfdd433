/*
 * Keeps a folder path as bytes in ruta_ while a read-only line edit shows its decoded text, and
 * takes a folder dropped on it. fijarRuta sets the bytes, the shown text and the tip together.
 * paintEvent leaves painting to QLineEdit when the field has focus or the text fits, and otherwise
 * draws the frame and a shortened text itself. The drag enter, move and drop handlers all ask
 * carpetaSoltada, so the drop cursor and the drop itself follow the same rule; a drop that passes
 * hands its path to alSoltarCarpeta.
 */
#include "campoCarpeta.h"

#include "plataforma.h"
#include "rutaQueCabe.h"
#include "sistemaArchivos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's own room between its frame and its text.
constexpr int margenTexto = 2;

} // namespace

CampoCarpeta::CampoCarpeta(QWidget* padre) : QLineEdit(padre)
{
    setReadOnly(true);
    setAcceptDrops(true);
}

void CampoCarpeta::fijarRuta(const std::string& ruta)
{
    ruta_ = ruta;
    setText(textoDeRuta(ruta));
    // The tip keeps the whole text, since the painted one may lose its middle.
    setToolTip(text());
    // setText leaves the cursor at the end, which would scroll a long path to its end; position 0
    // shows its start.
    setCursorPosition(0);
}

void CampoCarpeta::paintEvent(QPaintEvent* evento)
{
    QStyleOptionFrame opcion;
    initStyleOption(&opcion);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &opcion, this)
                           .adjusted(margenTexto, 0, -margenTexto, 0);
    // With focus, QLineEdit's own painting keeps the cursor and selection; a text that fits needs
    // no shortening.
    if (hasFocus() || fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLineEdit::paintEvent(evento);
        return;
    }
    QPainter pintor(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcion, &pintor, this);
    // A disabled field takes the Disabled group's text colour, as QLineEdit's own painting would.
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    pintor.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                    rutaQueCabe(text(), fontMetrics(), area.width()));
}

void CampoCarpeta::dragEnterEvent(QDragEnterEvent* evento)
{
    if (carpetaSoltada(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void CampoCarpeta::dragMoveEvent(QDragMoveEvent* evento)
{
    if (carpetaSoltada(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void CampoCarpeta::dropEvent(QDropEvent* evento)
{
    const auto carpeta = carpetaSoltada(evento->mimeData());
    if (!carpeta) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    if (alSoltarCarpeta)
        alSoltarCarpeta(*carpeta);
}

std::optional<std::string> carpetaSoltada(const QMimeData* datos)
{
    // Refuses no items, several items and any item that is not a local file.
    if (datos == nullptr || !datos->hasUrls() || datos->urls().size() != 1 || !datos->urls().front().isLocalFile())
        return std::nullopt;
    std::string ruta = rutaDeUrl(datos->urls().front());
    // A local file that is not a folder, or a folder gone since the drag began, is refused too.
    if (!sistemaArchivosPosix().existeCarpeta(ruta))
        return std::nullopt;
    return ruta;
}
