// The main window's controls at their drawn places, its menus and the
// wiring of events to handlers.
#include "Unit1.h"

#include "accesibilidad.h"
#include "anclas.h"
#include "cajaDias.h"
#include "centrado.h"
#include "datosDelAutor.h"
#include "delegadoDeRutas.h"
#include "ordenResultados.h"
#include "etiquetaRecortada.h"
#include "campoCarpeta.h"
#include "modeloResultados.h"
#include "selectorFecha.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr QSize areaCliente{TForm1::areaDibujada.width(), 498};
// The least a folder field gives way to on a narrow screen.
constexpr int anchoMinimoDeCarpeta = 150;

QFont fuente(const QFont& base, int puntos, bool negrita)
{
    QFont resultado = base;
    resultado.setPointSize(puntos);
    resultado.setBold(negrita);
    return resultado;
}

template <typename Etiqueta = QLabel>
Etiqueta* etiqueta(QWidget* padre, const char* texto, int puntos = 8, bool negrita = false)
{
    auto* label = new Etiqueta(QString::fromUtf8(texto), padre);
    label->setFont(fuente(padre->font(), puntos, negrita));
    return label;
}

// A label takes the size of its text.
QRect rectanguloDeEtiqueta(QLabel* label, int x, int y)
{
    return {x, y, label->sizeHint().width(), label->sizeHint().height()};
}

// A control whose text does not fit its drawn width is widened by the least
// that fits, to the right, or to the left where a neighbour follows closely.
enum class Crecer { derecha, izquierda };

QRect ensanchadoSiHaceFalta(QWidget* control, QRect rectangulo, Crecer hacia = Crecer::derecha)
{
    const int falta = control->sizeHint().width() - rectangulo.width();
    if (falta > 0) {
        if (hacia == Crecer::izquierda)
            rectangulo.setLeft(rectangulo.left() - falta);
        else
            rectangulo.setWidth(rectangulo.width() + falta);
    }
    return rectangulo;
}

QPushButton* botonConImagen(QWidget* padre, const char* texto, QStyle::StandardPixmap imagen)
{
    auto* boton = new QPushButton(padre->style()->standardIcon(imagen), QString::fromUtf8(texto), padre);
    boton->setFont(fuente(padre->font(), 8, true));
    boton->setIconSize({24, 24});
    return boton;
}

// Both folder buttons show the same tip; a screen reader tells them apart.
QToolButton* botonCarpeta(QWidget* padre, const char* nombreAccesible)
{
    auto* boton = new QToolButton(padre);
    boton->setIcon(padre->style()->standardIcon(QStyle::SP_DirOpenIcon));
    boton->setToolTip(QStringLiteral("Seleccionar carpeta..."));
    boton->setAccessibleName(QString::fromUtf8(nombreAccesible));
    return boton;
}

// Enter on a focused button presses it, as Space does.
class EnterPulsaBoton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        auto* boton = qobject_cast<QAbstractButton*>(objeto);
        if (boton == nullptr || (tecla != Qt::Key_Return && tecla != Qt::Key_Enter))
            return false;
        boton->click();
        return true;
    }
};

} // namespace

void TForm1::crearControles()
{
    instalarAccesibilidad();
    setWindowTitle(QStringLiteral("Tarvelo - Por ") + QString::fromUtf8(webDelAutor));
    setFont(fuente(QApplication::font(), 8, false));
    // The controls lie on a page that never gets smaller than they need;
    // where the window is narrower than drawn, the folder fields give way
    // and what stood right of them follows the right edge; where the screen
    // is smaller still, the page scrolls.
    auto* pagina = new QScrollArea(this);
    pagina->setFrameShape(QFrame::NoFrame);
    pagina->setWidgetResizable(true);
    setCentralWidget(pagina);
    auto* central = new QWidget(pagina);
    anclaje_ = new Anclaje(central, areaDibujada);
    const int todas = anclaIzquierda | anclaArriba | anclaDerecha | anclaAbajo;

    // The sunken frame around the progress area lies exactly behind the list.
    Bevel1 = new QFrame(central);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    anclaje_->colocar(Bevel1, {8, 64, 768, 346}, todas);

    Label1 = etiqueta(central, "1) Buscar archivos en:", 10, true);
    anclaje_->colocar(Label1, rectanguloDeEtiqueta(Label1, 8, 12));
    Label2 = etiqueta(central, "2) Copiar los archivos de la lista en la siguiente carpeta:", 11, true);
    anclaje_->colocar(Label2, rectanguloDeEtiqueta(Label2, 8, 417), anclaIzquierda | anclaAbajo);
    Label3 = etiqueta(central, "hace:");
    anclaje_->colocar(Label3, rectanguloDeEtiqueta(Label3, 548, 12), anclasPorDefecto, anclaDerecha);
    Label4 = etiqueta(central, "días.");
    anclaje_->colocar(Label4, rectanguloDeEtiqueta(Label4, 639, 13), anclasPorDefecto, anclaDerecha);
    // The two labels of the copy panel sit just above their bars and move
    // with them, so a tall font never puts a bar over the text.
    const auto encimaDeSuBarra = [](QLabel* etiquetaDeBarra, int x, int y, int ancho, int arribaDeLaBarra) {
        const int alto = etiquetaDeBarra->sizeHint().height();
        return QRect(x, std::min(y, arribaDeLaBarra - alto - 1), ancho, alto);
    };
    LabelProgresoCopia = etiqueta(central, "LabelProgresoCopia", 9, true);
    anclaje_->colocar(LabelProgresoCopia, encimaDeSuBarra(LabelProgresoCopia, 16, 208, 752, 222),
                      anclaIzquierda | anclaDerecha | anclaAbajo);
    // The path of the file being copied loses its middle, not its name.
    LabelArchivoActual = etiqueta<EtiquetaRecortada>(central, "LabelArchivoActual", 9, true);
    LabelArchivoActual->hide();
    anclaje_->colocar(LabelArchivoActual, encimaDeSuBarra(LabelArchivoActual, 17, 159, 751, 174),
                      anclaIzquierda | anclaDerecha | anclaAbajo);
    Label5 = etiqueta(central, "(se creará aquí la misma estructura de carpetas que la carpeta de origen)");
    anclaje_->colocar(Label5, rectanguloDeEtiqueta(Label5, 10, 463), anclaIzquierda | anclaAbajo);

    ProgressBarArchivo = new QProgressBar(central);
    ProgressBarArchivo->setRange(0, 100);
    ProgressBarArchivo->setValue(0);
    ProgressBarArchivo->setTextVisible(true);
    ProgressBarArchivo->setAccessibleName(QStringLiteral("Progreso del archivo"));
    ProgressBarArchivo->hide();
    anclaje_->colocar(ProgressBarArchivo, {16, 174, 752, 23}, anclaIzquierda | anclaDerecha | anclaAbajo);
    ProgressBar = new QProgressBar(central);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(true);
    ProgressBar->setAccessibleName(QStringLiteral("Progreso total"));
    anclaje_->colocar(ProgressBar, {16, 222, 656, 34}, anclaIzquierda | anclaDerecha | anclaAbajo);
    // Stops a running copy; shown beside the overall bar while one runs.
    btnCancelarCopia = new QPushButton(QStringLiteral("Cancelar"), central);
    btnCancelarCopia->hide();
    anclaje_->colocar(btnCancelarCopia, {680, 222, 88, 34}, anclaDerecha | anclaAbajo);

    Edit1 = new CampoCarpeta(central);
    Edit1->setMinimumWidth(anchoMinimoDeCarpeta);
    Edit1->setAccessibleName(QStringLiteral("Carpeta de origen"));
    anclaje_->colocar(Edit1, {9, 34, 400, 21}, anclasPorDefecto, anclaIzquierda | anclaDerecha);

    ListView1 = new QTreeView(central);
    modelo = new ModeloResultados(ListView1);
    ListView1->setModel(modelo);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setAllColumnsShowFocus(true);
    // A long path loses the middle of its folders, so the file name stays
    // in view.
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->setItemDelegateForColumn(columnaArchivo, new DelegadoDeRutas(ListView1));
    ListView1->setAccessibleName(QStringLiteral("Archivos encontrados"));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->header()->setStretchLastSection(false);
    for (int columna = 0; columna < columnasConAncho; ++columna)
        ListView1->setColumnWidth(columna, anchosIniciales[columna]);
    // The selection shows only while the list has the focus.
    QPalette paleta = ListView1->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, paleta.color(QPalette::Active, QPalette::Base));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText, paleta.color(QPalette::Active, QPalette::Text));
    ListView1->setPalette(paleta);
    anclaje_->colocar(ListView1, {8, 64, 768, 346}, todas);
    // What the list covers is hidden while it covers it, so a screen reader
    // does not read a placeholder text or an idle bar.
    LabelProgresoCopia->hide();
    ProgressBar->hide();

    // Each label above a bar names it for a screen reader.
    LabelArchivoActual->setBuddy(ProgressBarArchivo);
    LabelProgresoCopia->setBuddy(ProgressBar);
    statusBar()->setAccessibleName(QStringLiteral("Barra de estado"));
    panelEstado0 = new QLabel(this);
    panelEstado0->setFixedWidth(150);
    panelEstado1 = new QLabel(this);
    statusBar()->addWidget(panelEstado0);
    statusBar()->addWidget(panelEstado1, 1);
    panelNoLeidos = new QToolButton(this);
    panelNoLeidos->setAutoRaise(true);
    panelNoLeidos->setToolTip(QStringLiteral("Ver cuáles"));
    panelNoLeidos->hide();
    statusBar()->addPermanentWidget(panelNoLeidos);

    SpinEdit1 = new CajaDias(central);
    SpinEdit1->setRange(1, 999999999);
    SpinEdit1->setValue(diasIniciales);
    SpinEdit1->setAccessibleName(QStringLiteral("Días"));
    anclaje_->colocar(SpinEdit1, {579, 8, 57, 22}, anclasPorDefecto, anclaDerecha);

    Edit2 = new CampoCarpeta(central);
    Edit2->setMinimumWidth(anchoMinimoDeCarpeta);
    Edit2->setAcceptDrops(false);
    Edit2->setAccessibleName(QStringLiteral("Carpeta de destino"));
    anclaje_->colocar(Edit2, {9, 438, 400, 21}, anclaIzquierda | anclaAbajo, anclaIzquierda | anclaDerecha);

    btnDesdeLaUltimaCopia = new QPushButton(QStringLiteral("Desde la última copia"), central);
    // Beside the date it sets, growing towards the folder button.
    anclaje_->colocar(btnDesdeLaUltimaCopia,
                      ensanchadoSiHaceFalta(btnDesdeLaUltimaCopia, {446, 32, 128, 23}, Crecer::izquierda),
                      anclasPorDefecto, anclaDerecha);

    DateTimePicker1 = new SelectorFecha(central);
    DateTimePicker1->setAccessibleName(QStringLiteral("Fecha"));
    anclaje_->colocar(DateTimePicker1, ensanchadoSiHaceFalta(DateTimePicker1, {579, 33, 85, 21}), anclasPorDefecto,
                      anclaDerecha);

    btnBuscar = botonConImagen(central, "Buscar", QStyle::SP_FileDialogContentsView);
    // Wide enough for "Detener", which it reads while a search runs.
    btnBuscar->setText(QStringLiteral("Detener"));
    const QRect rectanguloBuscar = ensanchadoSiHaceFalta(btnBuscar, {685, 8, 91, 49}, Crecer::izquierda);
    btnBuscar->setText(QStringLiteral("Buscar"));
    anclaje_->colocar(btnBuscar, rectanguloBuscar, anclaArriba | anclaDerecha);
    btnCopiar = botonConImagen(central, "Copiar!", QStyle::SP_DialogSaveButton);
    btnCopiar->setEnabled(false);
    btnCopiar->setToolTip(QStringLiteral("Iniciar la copia de los archivos de la lista en la carpeta de destino"));
    anclaje_->colocar(btnCopiar, ensanchadoSiHaceFalta(btnCopiar, {685, 420, 91, 49}), anclaDerecha | anclaAbajo);

    ComboFecha = new QComboBox(central);
    ComboFecha->addItems({QStringLiteral("Modificados"), QStringLiteral("Solo creados")});
    ComboFecha->setCurrentIndex(0);
    ComboFecha->setToolTip(QStringLiteral("Buscar archivos por fecha de modificación o creación"));
    // Named for what it chooses, not by the choice it shows.
    ComboFecha->setAccessibleName(QStringLiteral("Tipo de fecha"));
    // "hace:" follows right after the selector, so it grows to the left.
    anclaje_->colocar(ComboFecha, ensanchadoSiHaceFalta(ComboFecha, {458, 8, 87, 21}, Crecer::izquierda),
                      anclasPorDefecto, anclaDerecha);

    btnCarpeta1 = botonCarpeta(central, "Seleccionar carpeta de origen");
    anclaje_->colocar(btnCarpeta1, {416, 32, 23, 23}, anclasPorDefecto, anclaDerecha);
    btnCarpeta2 = botonCarpeta(central, "Seleccionar carpeta de destino");
    anclaje_->colocar(btnCarpeta2, {416, 436, 23, 23}, anclaIzquierda | anclaAbajo, anclaDerecha);

    central->setMinimumSize(anclaje_->tamanoMinimo());
    pagina->setWidget(central);
    // The initial column widths are drawn for the drawn list.
    anchoDeLasColumnas_ = anchoDeListaEn(areaDibujada.width());

    TimerProgreso = new QTimer(this);
    TimerProgreso->setInterval(1);

    QWidget* ordenTabulacion[] = {Edit1, btnCarpeta1, ComboFecha, SpinEdit1, btnDesdeLaUltimaCopia, DateTimePicker1,
                                  btnBuscar, ListView1, Edit2, btnCarpeta2, btnCopiar};
    for (std::size_t i = 0; i + 1 < std::size(ordenTabulacion); ++i)
        setTabOrder(ordenTabulacion[i], ordenTabulacion[i + 1]);
}

void TForm1::crearMenus()
{
    Archivo1 = menuBar()->addMenu(QStringLiteral("&Archivo"));
    Seleccionarcarpetaorigen1 = Archivo1->addAction(QStringLiteral("1) Seleccionar carpeta origen"));
    Seleccionarcarpetadestino1 = Archivo1->addAction(QStringLiteral("2) Seleccionar carpeta destino"));
    Archivo1->addSeparator();
    Verregistrodelaultimacopia1 = Archivo1->addAction(QStringLiteral("Ver el registro de la última copia"));
    Archivo1->addSeparator();
    Restablecervaloresiniciales1 = Archivo1->addAction(QStringLiteral("Restablecer valores iniciales"));
    Archivo1->addSeparator();
    Salir1 = Archivo1->addAction(QStringLiteral("Salir"));

    Ayuda1 = menuBar()->addMenu(QStringLiteral("A&yuda"));
    Ayudarpida1 = Ayuda1->addAction(QStringLiteral("Ayuda rápida"));
    Ayudarpida1->setShortcut(Qt::Key_F1);
    AcercadeTarvelo1 = Ayuda1->addAction(QStringLiteral("Acerca de Tarvelo"));
    MegustaesteprogramaDonar1 = Ayuda1->addAction(QStringLiteral("Me gusta este programa! Donación"));
    Msprogramas1 = Ayuda1->addAction(QStringLiteral("Más programas del mismo autor..."));

    PopupMenu1 = new QMenu(this);
    Abrir1 = PopupMenu1->addAction(QStringLiteral("Abrir"));
    Abrircarpetacontenedora1 = PopupMenu1->addAction(QStringLiteral("Abrir carpeta contenedora"));
    Quitarseleccionadosdelalista1 = PopupMenu1->addAction(QStringLiteral("Quitar seleccionados de la lista"));
    for (QAction* accion : {Abrir1, Abrircarpetacontenedora1, Quitarseleccionadosdelalista1})
        accion->setEnabled(false);
    // Sorting from the keyboard: the same as a click on each header.
    PopupMenu1->addSeparator();
    Ordenarpor1 = PopupMenu1->addMenu(QStringLiteral("&Ordenar por"));
    auto* columnas = new QActionGroup(Ordenarpor1);
    for (int columna = 0; columna < columnasConAncho; ++columna) {
        QAction* accion = Ordenarpor1->addAction(modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString());
        accion->setCheckable(true);
        accion->setChecked(columna == columnaOrden);
        columnas->addAction(accion);
        connect(accion, &QAction::triggered, this, [this, columna] { ListView1ColumnClick(columna); });
    }
}

void TForm1::fijarTamanoInicial()
{
    // The client area is the drawn size with the status bar at its bottom;
    // the window cannot be made smaller than it starts, except where the
    // screen is smaller still.
    resize(areaCliente.width(), menuBar()->sizeHint().height() + areaCliente.height());
    setMinimumSize(size());
    // On a small screen (or at a large scale) both give way to what fits.
    ajustarAPantalla(*this);
}

void TForm1::conectarEventos()
{
    connect(btnCarpeta1, &QToolButton::clicked, this, &TForm1::btnCarpeta1Click);
    connect(btnCarpeta2, &QToolButton::clicked, this, &TForm1::btnCarpeta2Click);
    connect(Seleccionarcarpetaorigen1, &QAction::triggered, this, &TForm1::btnCarpeta1Click);
    connect(Seleccionarcarpetadestino1, &QAction::triggered, this, &TForm1::btnCarpeta2Click);
    connect(Salir1, &QAction::triggered, this, &TForm1::Salir1Click);
    connect(Verregistrodelaultimacopia1, &QAction::triggered, this, &TForm1::Verregistrodelaultimacopia1Click);
    connect(Restablecervaloresiniciales1, &QAction::triggered, this, &TForm1::Restablecervaloresiniciales1Click);
    connect(panelNoLeidos, &QToolButton::clicked, this, &TForm1::panelNoLeidosClick);
    connect(btnCancelarCopia, &QPushButton::clicked, this, [this] { detenerComando_ = true; });
    // Esc stops the running search or copy, except while a drop-down, a
    // menu or the calendar is open: then it only closes that.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (QWidget* emergente = QApplication::activePopupWidget())
            emergente->close();
        else if (comandosLargos_ > 0)
            detenerComando_ = true;
    });
    Edit1->alSoltarCarpeta = [this](const std::string& carpeta) { fijarCarpetaOrigen(carpeta); };

    SpinEdit1->alCambiarTexto = [this] { SpinEdit1Change(); };
    // Enter in the source field or the day box runs the search.
    SpinEdit1->alPulsarEnter = [this] { buscarDesdeElTeclado(); };
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm1::buscarDesdeElTeclado);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TForm1::DateTimePicker1Change);
    connect(btnDesdeLaUltimaCopia, &QPushButton::clicked, this, &TForm1::btnDesdeLaUltimaCopiaClick);
    connect(btnBuscar, &QPushButton::clicked, this, &TForm1::btnBuscarClick);
    connect(btnCopiar, &QPushButton::clicked, this, &TForm1::btnCopiarClick);
    connect(TimerProgreso, &QTimer::timeout, this, &TForm1::TimerProgresoTimer);
    connect(Ayudarpida1, &QAction::triggered, this, &TForm1::Ayudarpida1Click);
    connect(AcercadeTarvelo1, &QAction::triggered, this, &TForm1::AcercadeTarvelo1Click);
    connect(MegustaesteprogramaDonar1, &QAction::triggered, this, &TForm1::MegustaesteprogramaDonar1Click);
    connect(Msprogramas1, &QAction::triggered, this, &TForm1::Msprogramas1Click);

    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TForm1::ListView1ColumnClick);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::ListView1Change);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TForm1::ListView1Change);
    connect(ListView1, &QTreeView::doubleClicked, this, &TForm1::ListView1DblClick);
    connect(ListView1, &QTreeView::customContextMenuRequested, this, [this](const QPoint& punto) {
        // A right click selects the row under the pointer (keeping a
        // selection it belongs to), then opens the pop-up menu.
        const QModelIndex indice = ListView1->indexAt(punto);
        if (indice.isValid() && !ListView1->selectionModel()->isRowSelected(indice.row(), {}))
            ListView1->selectionModel()->setCurrentIndex(
                indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(punto));
    });
    ListView1->installEventFilter(this);
    auto* enter = new EnterPulsaBoton(this);
    for (QAbstractButton* boton : std::initializer_list<QAbstractButton*>{btnBuscar, btnCopiar, btnCarpeta1, btnCarpeta2})
        boton->installEventFilter(enter);
    // Installed after the Enter filter, so it sees the key first.
    btnBuscar->installEventFilter(this);
    connect(Abrir1, &QAction::triggered, this, &TForm1::Abrir1Click);
    connect(Abrircarpetacontenedora1, &QAction::triggered, this, &TForm1::Abrircarpetacontenedora1Click);
    connect(Quitarseleccionadosdelalista1, &QAction::triggered, this, &TForm1::Quitarseleccionadosdelalista1Click);
}
