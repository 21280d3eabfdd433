#include "dialogoCarpetas.h"

#include "centrado.h"
#include "marcoDeDialogo.h"
#include "iconoCarpeta.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSocketNotifier>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The tree shows the folders' names only: the other columns of the file
// model (size, type, date) are not hidden but absent, so a screen reader is
// not given them either. An identity proxy keeps no mapping of its own: a
// sorting and filtering proxy lost track of folders that other programs made
// and removed in a folder on show, and crashed on the next removal.
class SoloNombres final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    int columnCount(const QModelIndex&) const override { return 1; }
};

bool existeCarpeta(const QString& carpeta)
{
    return !carpeta.isEmpty() && QFileInfo(carpeta).isDir();
}

} // namespace

QString rutaAbreviada(const QString& ruta, int maximo)
{
    if (ruta.size() <= maximo)
        return ruta;
    const QString puntos = QStringLiteral("...");
    // Drop leading folder names while the rest is too long.
    qsizetype corte = ruta.indexOf(u'/', 1);
    while (corte >= 0 && puntos.size() + ruta.size() - corte > maximo)
        corte = ruta.indexOf(u'/', corte + 1);
    if (corte < 0)
        return puntos + ruta.right(maximo - puntos.size());
    return puntos + ruta.mid(corte);
}

DialogoCarpetas::DialogoCarpetas(QWidget* dueno, const FuentesDeLugares& fuentes) : QDialog(dueno), fuentes_(fuentes)
{
    setWindowTitle(QStringLiteral("Seleccionar carpeta"));
    setWindowFlags(soloCerrar(windowFlags()));
    resize(620, 480);

    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modelo_->setReadOnly(true);
    modelo_->setIconProvider(new ProveedorIconoCarpeta);
    modelo_->setRootPath(QStringLiteral("/"));

    ruta_ = new QLineEdit(this);
    ruta_->setAccessibleName(QStringLiteral("Ruta"));
    ruta_->setPlaceholderText(QStringLiteral("Escriba o pegue una ruta y pulse Enter"));
    ruta_->installEventFilter(this);
    auto* irARuta = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(irARuta, &QShortcut::activated, this, [this] {
        ruta_->setFocus(Qt::ShortcutFocusReason);
        ruta_->selectAll();
    });

    lugares_ = new QListWidget(this);
    lugares_->setAccessibleName(QStringLiteral("Lugares"));
    actualizarLugares();
    connect(lugares_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* elemento) { irA(elemento->data(Qt::UserRole).toString()); });
    lugares_->installEventFilter(this);
    // The system marks its list of mounts when a drive comes or goes.
    montajes_.setFileName(QStringLiteral("/proc/self/mounts"));
    if (montajes_.open(QIODevice::ReadOnly)) {
        auto* aviso = new QSocketNotifier(montajes_.handle(), QSocketNotifier::Exception, this);
        connect(aviso, &QSocketNotifier::activated, this, &DialogoCarpetas::actualizarLugares);
    }

    estado_ = new QLabel(this);
    estado_->setTextFormat(Qt::PlainText);
    arbol_ = new QTreeView(this);
    nombres_ = new SoloNombres(this);
    nombres_->setSourceModel(modelo_);
    arbol_->setModel(nombres_);
    arbol_->setHeaderHidden(true);
    // Folders arrive and get sorted in the background, moving the rows:
    // the folder to show is brought back into view until the user scrolls.
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, &DialogoCarpetas::mostrarDeNuevo);
    connect(nombres_, &QAbstractItemModel::rowsInserted, this, &DialogoCarpetas::mostrarDeNuevo);
    connect(nombres_, &QAbstractItemModel::layoutChanged, this, &DialogoCarpetas::mostrarDeNuevo);
    arbol_->viewport()->installEventFilter(this);
    connect(arbol_->verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { aMostrar_.clear(); });
    arbol_->setAccessibleName(QStringLiteral("Carpetas"));
    arbol_->installEventFilter(this);
    connect(arbol_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DialogoCarpetas::alCambiarSeleccion);
    // A folder selected without moving the current row (as a screen reader
    // may select) becomes the current one, the one OK takes.
    connect(arbol_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList elegidas = arbol_->selectionModel()->selectedRows();
        if (elegidas.size() == 1 && elegidas.front() != arbol_->currentIndex())
            arbol_->selectionModel()->setCurrentIndex(elegidas.front(), QItemSelectionModel::NoUpdate);
    });

    nueva_ = new QPushButton(QStringLiteral("Nueva carpeta"), this);
    connect(nueva_, &QPushButton::clicked, this, &DialogoCarpetas::crearNuevaCarpeta);
    auto* botones = new QDialogButtonBox(this);
    aceptar_ = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* centro = new QHBoxLayout;
    centro->addWidget(lugares_);
    centro->addWidget(arbol_, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(nueva_);
    abajo->addStretch();
    abajo->addWidget(botones);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(ruta_);
    columna->addLayout(centro, 1);
    columna->addWidget(estado_);
    columna->addLayout(abajo);
    setTabOrder(ruta_, lugares_);
    setTabOrder(lugares_, arbol_);
}

void DialogoCarpetas::actualizarLugares()
{
    // The system marks every mount and unmount, most of them of no place
    // shown: the list is made again only when its places change, so a
    // screen reader reading it never meets rows that are gone.
    std::vector<Lugar> lugares = lugaresDe(fuentes_);
    if (lugares == lugaresMostrados_ && lugares_->count() > 0)
        return;
    lugaresMostrados_ = std::move(lugares);
    lugares_->clear();
    for (const Lugar& lugar : lugaresMostrados_) {
        auto* elemento = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), lugar.nombre, lugares_);
        elemento->setData(Qt::UserRole, lugar.carpeta);
        elemento->setToolTip(lugar.carpeta);
    }
    lugares_->setMaximumWidth(lugares_->sizeHintForColumn(0) + 2 * lugares_->frameWidth() + 24);
    marcarLugar();
}

void DialogoCarpetas::marcarLugar()
{
    // The place of the folder the tree is on, or none (also before the tree is made).
    const QString carpeta = arbol_ != nullptr ? carpetaElegida() : QString();
    for (int fila = 0; fila < lugares_->count(); ++fila)
        if (!carpeta.isEmpty() && lugares_->item(fila)->data(Qt::UserRole).toString() == carpeta) {
            lugares_->setCurrentRow(fila);
            return;
        }
    lugares_->clearSelection();
    lugares_->setCurrentItem(nullptr);
}

void DialogoCarpetas::permitirNuevaCarpeta(bool permitir)
{
    nueva_->setEnabled(permitir);
}

QModelIndex DialogoCarpetas::indiceDe(const QString& carpeta) const
{
    return nombres_->mapFromSource(modelo_->index(carpeta));
}

QString DialogoCarpetas::rutaDe(const QModelIndex& indice) const
{
    return modelo_->filePath(nombres_->mapToSource(indice));
}

QString DialogoCarpetas::carpetaElegida() const
{
    const QModelIndex actual = arbol_->currentIndex();
    return actual.isValid() ? rutaDe(actual) : QString();
}

void DialogoCarpetas::alCambiarSeleccion()
{
    // OK takes the folder the status line names; with none, nothing.
    const QString carpeta = carpetaElegida();
    estado_->setText(rutaAbreviada(carpeta));
    aceptar_->setEnabled(arbol_->currentIndex().isValid());
    marcarLugar();
    if (!ruta_->hasFocus())
        ruta_->setText(carpeta);
}

void DialogoCarpetas::irARutaEscrita()
{
    const QString escrita = QDir::cleanPath(QDir::fromNativeSeparators(ruta_->text().trimmed()));
    if (existeCarpeta(escrita)) {
        irA(QFileInfo(escrita).absoluteFilePath());
        return;
    }
    arbol_->selectionModel()->clearCurrentIndex();
    arbol_->clearSelection();
    aceptar_->setEnabled(false);
    estado_->setText(QStringLiteral("La carpeta \"%1\" no existe.").arg(ruta_->text().trimmed()));
}

bool DialogoCarpetas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == arbol_->viewport() && (evento->type() == QEvent::Wheel || evento->type() == QEvent::MouseButtonPress))
        aMostrar_.clear();
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QDialog::eventFilter(objeto, evento);
    // Enter never reaches the dialog's buttons from here.
    if (objeto == ruta_) {
        irARutaEscrita();
        return true;
    }
    if (objeto == lugares_) {
        if (QListWidgetItem* elemento = lugares_->currentItem())
            irA(elemento->data(Qt::UserRole).toString());
        return true;
    }
    if (objeto == arbol_) {
        const QModelIndex actual = arbol_->currentIndex();
        if (actual.isValid())
            arbol_->setExpanded(actual, !arbol_->isExpanded(actual));
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

QString DialogoCarpetas::carpetaDeInicio() const
{
    if (existeCarpeta(inicial_))
        return inicial_;
    if (existeCarpeta(ultima_))
        return ultima_;
    return QDir::homePath();
}

void DialogoCarpetas::irA(const QString& carpeta)
{
    // The user's home stays expanded and visible, whatever the start.
    for (const QString& destino : {QDir::homePath(), carpeta}) {
        const QModelIndex indice = indiceDe(destino);
        for (QModelIndex padre = indice.parent(); padre.isValid(); padre = padre.parent())
            arbol_->expand(padre);
        arbol_->expand(indice);
    }
    const QModelIndex indice = indiceDe(carpeta);
    arbol_->setCurrentIndex(indice);
    arbol_->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    alCambiarSeleccion();
    aMostrar_ = carpeta;
}

void DialogoCarpetas::mostrarDeNuevo()
{
    // Only while the user has neither moved elsewhere nor scrolled.
    if (aMostrar_.isEmpty() || carpetaElegida() != aMostrar_)
        return;
    arbol_->scrollTo(indiceDe(aMostrar_), QAbstractItemView::PositionAtCenter);
}

int DialogoCarpetas::exec()
{
    const QString inicio = carpetaDeInicio();
    creadaAhora_.clear();
    irA(inicio);
    arbol_->setFocus();
    const int resultado = QDialog::exec();
    // Cancelled: the folder made meanwhile, else the one it started on.
    ultima_ = resultado == QDialog::Accepted ? carpetaElegida() : !creadaAhora_.isEmpty() ? creadaAhora_ : inicio;
    aMostrar_.clear();
    return resultado;
}

void DialogoCarpetas::showEvent(QShowEvent* evento)
{
    // Placed once its layout has given it its size, which fits the screen.
    QDialog::showEvent(evento);
    ajustarAPantalla(*this);
    centrarEnPantalla(*this);
}

void DialogoCarpetas::crearNuevaCarpeta()
{
    const QString padre = carpetaElegida();
    bool aceptado = false;
    QString nombre = QInputDialog::getText(this, QStringLiteral("Nueva carpeta"),
                                           QStringLiteral("Nombre de la nueva carpeta:"), QLineEdit::Normal,
                                           QString(), &aceptado, soloCerrar(Qt::Dialog));
    // The name is always taken below the selected folder.
    while (nombre.startsWith(u'/'))
        nombre.remove(0, 1);
    if (!aceptado || nombre.trimmed().isEmpty())
        return;
    const QString nueva = QDir(padre).filePath(nombre);
    if (!QDir().mkpath(nueva)) {
        QMessageBox aviso(QMessageBox::Warning, QStringLiteral("Tarvelo"),
                          QStringLiteral("No se pudo crear la carpeta «%1».").arg(nueva), QMessageBox::Ok, this,
                          soloCerrar(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint));
        aviso.exec();
        return;
    }
    creadaAhora_ = QDir::cleanPath(nueva);
    irA(creadaAhora_);
}
