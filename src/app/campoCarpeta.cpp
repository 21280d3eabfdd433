#include "campoCarpeta.h"

#include "plataforma.h"
#include "sistemaArchivos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

CampoCarpeta::CampoCarpeta(QWidget* padre) : QLineEdit(padre)
{
    setReadOnly(true);
    setAcceptDrops(true);
}

void CampoCarpeta::fijarRuta(const std::string& ruta)
{
    ruta_ = ruta;
    setText(textoDeRuta(ruta));
    setCursorPosition(0);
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
    if (datos == nullptr || !datos->hasUrls() || datos->urls().size() != 1 || !datos->urls().front().isLocalFile())
        return std::nullopt;
    std::string ruta = rutaDeUrl(datos->urls().front());
    if (!sistemaArchivosPosix().existeCarpeta(ruta))
        return std::nullopt;
    return ruta;
}
