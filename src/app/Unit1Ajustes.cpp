// The main window's remembered settings: the last folders, the day count,
// the date kind, the window's place and size and the column widths, saved on
// exit and restored at start; and the menu item that forgets them.
#include "Unit1.h"

#include "cajaDias.h"
#include "campoCarpeta.h"
#include "centrado.h"
#include "modeloResultados.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>

namespace {

// The platform's standard place: ~/.config/Tarvelo/tarvelo.conf on Linux.
QSettings ajustesDelUsuario()
{
    return QSettings(QStringLiteral("Tarvelo"), QStringLiteral("tarvelo"));
}

// Folder paths are kept as their bytes, so a name that is not UTF-8 comes
// back exactly.
std::string carpetaGuardada(const QSettings& ajustes, const char* clave)
{
    return ajustes.value(QString::fromUtf8(clave)).toByteArray().toStdString();
}

} // namespace

void TForm1::restaurarAjustes(bool origenDado)
{
    const QSettings ajustes = ajustesDelUsuario();
    // A folder that is gone is not restored; the field stays empty.
    const std::string origen = carpetaGuardada(ajustes, "origen");
    if (!origenDado && sistemaArchivosPosix().existeCarpeta(origen))
        fijarCarpetaOrigen(origen);
    const std::string destino = carpetaGuardada(ajustes, "destino");
    if (sistemaArchivosPosix().existeCarpeta(destino))
        fijarCarpetaDestino(destino);
    bool esNumero = false;
    const int dias = ajustes.value(QStringLiteral("dias")).toInt(&esNumero);
    if (esNumero)
        SpinEdit1->setValue(dias);
    const int tipoFecha = ajustes.value(QStringLiteral("tipoFecha"), 0).toInt();
    if (tipoFecha >= 0 && tipoFecha < ComboFecha->count())
        ComboFecha->setCurrentIndex(tipoFecha);
    const QList<QVariant> anchos = ajustes.value(QStringLiteral("anchosDeColumnas")).toList();
    for (int columna = 0; columna < columnasConAncho && columna < anchos.size(); ++columna)
        if (const int ancho = anchos[columna].toInt(); ancho > 0)
            ListView1->setColumnWidth(columna, ancho);
    if (!restoreGeometry(ajustes.value(QStringLiteral("geometria")).toByteArray()))
        centrarEnPantalla(*this);
    // Saved widths were those of the list in the saved window.
    if (!anchos.isEmpty())
        anchoDeLasColumnas_ = anchoDeListaEn(width());
    // A place and size saved on a larger screen, or off this one, fit it.
    ajustarAPantalla(*this);
}

void TForm1::guardarAjustes()
{
    QSettings ajustes = ajustesDelUsuario();
    ajustes.setValue(QStringLiteral("origen"), QByteArray::fromStdString(Edit1->ruta()));
    ajustes.setValue(QStringLiteral("destino"), QByteArray::fromStdString(Edit2->ruta()));
    ajustes.setValue(QStringLiteral("dias"), SpinEdit1->dias());
    ajustes.setValue(QStringLiteral("tipoFecha"), ComboFecha->currentIndex());
    ajustes.setValue(QStringLiteral("geometria"), saveGeometry());
    QList<QVariant> anchos;
    for (int columna = 0; columna < columnasConAncho; ++columna)
        anchos << ListView1->columnWidth(columna);
    ajustes.setValue(QStringLiteral("anchosDeColumnas"), anchos);
}

void TForm1::Restablecervaloresiniciales1Click()
{
    if (plataforma_.mensaje(this, TipoMensaje::pregunta,
                            QStringLiteral("¿Restablecer los valores iniciales? Se olvidarán las carpetas, los días "
                                           "y el tamaño de la ventana guardados."))
        != Respuesta::si)
        return;
    ajustesDelUsuario().clear();
    fijarCarpetaOrigen({});
    fijarCarpetaDestino({});
    vaciarLista();
    olvidarNoLeidos();
    SpinEdit1->setValue(diasIniciales);
    ComboFecha->setCurrentIndex(0);
    columnaOrden = 0;
    showNormal();
    fijarTamanoInicial();
    centrarEnPantalla(*this);
    // After the window's size, which the path column follows.
    for (int columna = 0; columna < columnasConAncho; ++columna)
        ListView1->setColumnWidth(columna, anchosIniciales[columna]);
    anchoDeLasColumnas_ = anchoDeListaEn(areaDibujada.width());
    seguirAnchoDeLista(ListView1->width());
    // As at a first start, Buscar is enabled with an empty source: it (and
    // Enter in the field) opens the browser.
    btnBuscar->setEnabled(true);
}
