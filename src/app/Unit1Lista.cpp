// The result list: sorting, totals, command states, removal and opening.
#include "Unit1.h"

#include "anclas.h"

#include "campoCarpeta.h"
#include "modeloResultados.h"
#include "ordenResultados.h"
#include "resumen.h"
#include "rutas.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

void TForm1::ListView1ColumnClick(int columna)
{
    columnaOrden = columna;
    modelo->ordenar(columnaOrden);
    // The menu shows the order, and a screen reader hears it.
    const QList<QAction*> columnas = Ordenarpor1->actions();
    if (columna >= 0 && columna < columnas.size())
        columnas[columna]->setChecked(true);
    static const char* const sentidos[] = {"de la A a la Z", "de mayor a menor", "más recientes primero",
                                           "más recientes primero"};
    if (columna >= 0 && columna < columnasConAncho)
        ListView1->setAccessibleDescription(
            QStringLiteral("Ordenada por %1, %2")
                .arg(modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QString::fromUtf8(sentidos[columna])));
}

void TForm1::actualizarTamanoTotal()
{
    if (modelo->filas() == 0) {
        panelEstado0->clear();
        panelEstado1->clear();
        return;
    }
    std::int64_t total = 0;
    for (std::size_t fila = 0; fila < modelo->filas(); ++fila)
        total += modelo->bytes(fila);
    panelEstado1->setText(QString::fromStdString(textoTamanoTotal(total, regional_.separadorDecimal)));
    panelEstado0->setText(QString::fromStdString(textoCantidadArchivos(static_cast<std::int64_t>(modelo->filas()))));
}

void TForm1::vaciarLista()
{
    modelo->vaciar();
    carpetasVistas_.vaciar();
    destinoExcluido_.clear();
    busquedaCompleta_.reset();
    // Counts and totals of rows that are gone are never left on show.
    panelEstado0->clear();
    panelEstado1->clear();
}

void TForm1::actualizarAcciones()
{
    const int seleccionadas = filasSeleccionadas();
    Abrir1->setEnabled(seleccionadas == 1);
    Abrircarpetacontenedora1->setEnabled(seleccionadas == 1);
    Quitarseleccionadosdelalista1->setEnabled(seleccionadas >= 1);
    if (modelo->filas() == 0)
        btnCopiar->setEnabled(false);
    else if (!Edit2->ruta().empty())
        btnCopiar->setEnabled(true);
    btnBuscar->setEnabled(!Edit1->ruta().empty());
}

void TForm1::ListView1Change()
{
    if (!buscando())
        actualizarAcciones();
}

void TForm1::Quitarseleccionadosdelalista1Click()
{
    std::vector<int> filas;
    for (const QModelIndex& indice : ListView1->selectionModel()->selectedRows())
        filas.push_back(indice.row());
    std::sort(filas.begin(), filas.end());
    if (filas.empty())
        return;
    modelo->quitar(filas);
    // A copy of what is left is not a copy of everything the search found.
    busquedaCompleta_.reset();
    // The row that took the place of the first removed one is current and
    // selected, so the next Delete removes it.
    if (modelo->filas() > 0) {
        const int siguiente = std::min(filas.front(), static_cast<int>(modelo->filas()) - 1);
        ListView1->selectionModel()->setCurrentIndex(modelo->index(siguiente, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    actualizarTamanoTotal();
    if (!buscando())
        actualizarAcciones();
}

void TForm1::ListView1DblClick()
{
    if (Abrir1->isEnabled())
        Abrir1->trigger();
}

void TForm1::Abrir1Click()
{
    if (const auto ruta = rutaSeleccionada())
        abrirRuta(*ruta);
}

void TForm1::Abrircarpetacontenedora1Click()
{
    if (const auto ruta = rutaSeleccionada())
        abrirRuta(carpetaContenedora(*ruta, estiloNativo));
}

void TForm1::abrirRuta(const std::string& ruta)
{
    if (!plataforma_.abrir(urlDeRuta(ruta)))
        plataforma_.mensaje(this, TipoMensaje::advertencia,
                            QStringLiteral("No se pudo abrir \"%1\".").arg(textoDeRuta(ruta)));
}

int TForm1::filasSeleccionadas() const
{
    return static_cast<int>(ListView1->selectionModel()->selectedRows().size());
}

std::optional<std::string> TForm1::rutaSeleccionada() const
{
    const QModelIndexList filas = ListView1->selectionModel()->selectedRows();
    if (filas.size() != 1)
        return std::nullopt;
    return std::string(modelo->texto(static_cast<std::size_t>(filas.front().row()), columnaArchivo));
}

bool TForm1::buscando() const
{
    return TimerProgreso->isActive();
}

void TForm1::buscarDesdeElTeclado()
{
    if (buscando() || !btnBuscar->isEnabled())
        return;
    busquedaPorTeclado_ = true;
    btnBuscar->click();
}

void TForm1::abrirMenuDesdeElTeclado()
{
    const QRect fila = ListView1->visualRect(ListView1->currentIndex());
    const QPoint punto = fila.isValid() ? fila.bottomLeft() : QPoint(0, 0);
    PopupMenu1->popup(ListView1->viewport()->mapToGlobal(punto));
}

void TForm1::enfocarPrimeraFila()
{
    ListView1->setFocus(Qt::OtherFocusReason);
    ListView1->selectionModel()->setCurrentIndex(modelo->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TForm1::seguirAnchoDeLista(int ancho)
{
    constexpr int anchoMinimo = 120;
    const int anchoDeRuta = ListView1->columnWidth(columnaArchivo) + ancho - anchoDeLasColumnas_;
    ListView1->setColumnWidth(columnaArchivo, std::max(anchoMinimo, anchoDeRuta));
    anchoDeLasColumnas_ = ancho;
}

int TForm1::anchoDeListaEn(int anchoDeVentana) const
{
    const QWidget* pagina = ListView1->parentWidget();
    return anclaje_->rectanguloEn(ListView1, {std::max(anchoDeVentana, pagina->minimumWidth()), pagina->height()}).width();
}

bool TForm1::eventFilter(QObject* objeto, QEvent* evento)
{
    // The path column takes the width the list gains or loses (the first
    // resize after the window shows carries no old size).
    if (objeto == ListView1 && evento->type() == QEvent::Resize) {
        seguirAnchoDeLista(static_cast<QResizeEvent*>(evento)->size().width());
    }
    if (objeto == ListView1 && (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent)) {
        const bool cubiertos = evento->type() == QEvent::ShowToParent;
        LabelProgresoCopia->setVisible(!cubiertos);
        ProgressBar->setVisible(!cubiertos);
    }
    // Enter or Space on the focused Buscar button is a search from the keyboard.
    if (objeto == btnBuscar && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        busquedaPorTeclado_ = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space;
    }
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress) {
        const auto* pulsada = static_cast<QKeyEvent*>(evento);
        // The Delete key in the list removes the selected rows, then goes on to the list.
        if (pulsada->key() == Qt::Key_Delete && Quitarseleccionadosdelalista1->isEnabled())
            Quitarseleccionadosdelalista1->trigger();
        // Enter opens the selected row, as a double click does.
        if (pulsada->key() == Qt::Key_Return || pulsada->key() == Qt::Key_Enter) {
            ListView1DblClick();
            return true;
        }
        if (pulsada->key() == Qt::Key_Menu || (pulsada->key() == Qt::Key_F10 && pulsada->modifiers() == Qt::ShiftModifier)) {
            abrirMenuDesdeElTeclado();
            return true;
        }
    }
    // The Menu key also comes as a context-menu event of its own.
    if (objeto == ListView1 && evento->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(evento)->reason() == QContextMenuEvent::Keyboard) {
        abrirMenuDesdeElTeclado();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}
