// The main window as it starts: controls, menus, anchors, start-up argument,
// dropped folders and the error box.
#include <QAccessible>
#include <QSizeGrip>
#include <QStatusBar>
#include "carpetaTemporal.h"
#include "aplicacion.h"
#include "ventanaDePrueba.h"
#include "etiquetaRecortada.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include "ordenResultados.h"
#include "selectorFecha.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include "anclas.h"
#include "delegadoDeRutas.h"
#include "rutaQueCabe.h"

#include <memory>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

using VentanaPrincipalTest = VentanaTest;

TEST_F(VentanaPrincipalTest, ControlesEnSusRectangulos)
{
    TForm1& f = crear();
    EXPECT_EQ(f.centralWidget()->width(), 784);
    // The central widget and the status bar must together fill the 498-pixel client height,
    // whatever height the style gives the bar.
    EXPECT_EQ(f.centralWidget()->height() + f.statusBar()->height(), 498);
    // For example, a 19-pixel status bar leaves a central height of 479 and a shift of 0. A
    // 23-pixel bar leaves 475 and a shift of 4, putting ProgressBar at y 218 and making ListView1
    // 342 high.
    const int bajaStatus = 479 - f.centralWidget()->height(); // bottom-anchored controls move up by this
    const struct {
        QWidget* control;
        QRect rectangulo;
    } casos[] = {
        {f.ProgressBarArchivo, {16, 174 - bajaStatus, 752, 23}},
        {f.ProgressBar, {16, 222 - bajaStatus, 656, 34}},
        {f.btnCancelarCopia, {680, 222 - bajaStatus, 88, 34}},
        {f.Edit1, {9, 34, 400, 21}},
        {f.ListView1, {8, 64, 768, 346 - bajaStatus}},
        {f.SpinEdit1, {579, 8, 57, 22}},
        {f.Edit2, {9, 438 - bajaStatus, 400, 21}},
        {f.btnBuscar, {685, 8, 91, 49}},
        {f.btnCopiar, {685, 420 - bajaStatus, 91, 49}},
        {f.btnCarpeta1, {416, 32, 23, 23}},
        {f.btnCarpeta2, {416, 436 - bajaStatus, 23, 23}},
    };
    // The class name in the failure message tells which control missed its rectangle.
    for (const auto& caso : casos)
        EXPECT_EQ(caso.control->geometry(), caso.rectangulo) << caso.control->metaObject()->className();
    // The copy panel's labels end above their bars.
    EXPECT_LT(f.LabelArchivoActual->geometry().bottom(), f.ProgressBarArchivo->geometry().top());
    EXPECT_LT(f.LabelProgresoCopia->geometry().bottom(), f.ProgressBar->geometry().top());
    EXPECT_LT(f.ProgressBarArchivo->geometry().bottom(), f.LabelProgresoCopia->geometry().top());
    // ... with the whole height of their bold text, descenders too.
    for (QLabel* etiqueta : {static_cast<QLabel*>(f.LabelArchivoActual), f.LabelProgresoCopia})
        EXPECT_GE(etiqueta->height(), QFontMetrics(etiqueta->font()).height());
    // Controls whose text needs more room are only ever widened.
    EXPECT_EQ(f.ComboFecha->geometry().right(), 458 + 87 - 1);
    // right() is inclusive, so 458 + 87 − 1 = 544 is the drawn right edge. With that edge fixed
    // and a width of at least 87, the combo can only grow leftward.
    EXPECT_GE(f.ComboFecha->width(), 87);
    EXPECT_EQ(f.DateTimePicker1->geometry().topLeft(), QPoint(579, 33));
    EXPECT_EQ(f.Label1->pos(), QPoint(8, 12));
    EXPECT_EQ(f.Label3->pos(), QPoint(548, 12));
    EXPECT_EQ(f.Label4->pos(), QPoint(639, 13));
    // Nothing at the top row overlaps its neighbour.
    EXPECT_LT(f.ComboFecha->geometry().right(), f.Label3->x());
    EXPECT_LT(f.Label3->geometry().right(), f.SpinEdit1->x());
    EXPECT_LT(f.DateTimePicker1->geometry().right(), f.btnBuscar->x());
    // The window opens at exactly its minimum size.
    EXPECT_EQ(f.minimumSize(), f.size());
}

TEST_F(VentanaPrincipalTest, TextosYEstadoInicial)
{
    TForm1& f = crear();
    EXPECT_EQ(f.windowTitle(), "Tarvelo - Por tarvelo.example");
    EXPECT_EQ(f.Label1->text(), "1) Buscar archivos en:");
    EXPECT_TRUE(f.Label1->font().bold());
    EXPECT_EQ(f.Label1->font().pointSize(), 10);
    EXPECT_EQ(f.Label2->text(), "2) Copiar los archivos de la lista en la siguiente carpeta:");
    EXPECT_EQ(f.Label2->font().pointSize(), 11);
    EXPECT_EQ(f.Label3->text(), "hace:");
    EXPECT_EQ(f.Label4->text(), "días.");
    EXPECT_EQ(f.Label5->text(), "(se creará aquí la misma estructura de carpetas que la carpeta de origen)");
    EXPECT_EQ(f.LabelProgresoCopia->text(), "LabelProgresoCopia");
    // Covered by the list, so hidden from screen readers until a search or
    // a copy hides the list.
    EXPECT_FALSE(f.LabelProgresoCopia->isVisible());
    EXPECT_FALSE(f.ProgressBar->isVisible());
    // Only the list is hidden here, yet the progress label and bar become visible, and showing the
    // list again hides them. Their visibility follows the list's.
    f.ListView1->hide();
    EXPECT_TRUE(f.LabelProgresoCopia->isVisible());
    EXPECT_TRUE(f.ProgressBar->isVisible());
    f.ListView1->show();
    EXPECT_FALSE(f.LabelProgresoCopia->isVisible());
    // The file label and file bar stay hidden even with the list shown; they are not tied to it.
    EXPECT_FALSE(f.LabelArchivoActual->isVisible());
    EXPECT_FALSE(f.ProgressBarArchivo->isVisible());
    EXPECT_EQ(f.ProgressBarArchivo->maximum(), 100);
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_TRUE(f.Edit2->isReadOnly());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(f.SpinEdit1->value(), 7);
    EXPECT_EQ(f.SpinEdit1->minimum(), 1);
    EXPECT_EQ(f.SpinEdit1->maximum(), 999999999);
    // The start date lies 7 days back, matching the spin box's 7 days.
    EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate().addDays(-7));
    EXPECT_TRUE(f.DateTimePicker1->calendarPopup());
    EXPECT_EQ(f.ComboFecha->count(), 2);
    EXPECT_EQ(f.ComboFecha->itemText(0), "Modificados");
    EXPECT_EQ(f.ComboFecha->itemText(1), "Solo creados");
    EXPECT_EQ(f.ComboFecha->currentIndex(), 0);
    EXPECT_EQ(f.ComboFecha->toolTip(), "Buscar archivos por fecha de modificación o creación");
    EXPECT_EQ(f.btnBuscar->text(), "Buscar");
    EXPECT_TRUE(f.btnBuscar->isEnabled());
    EXPECT_EQ(f.btnCopiar->text(), "Copiar!");
    EXPECT_FALSE(f.btnCopiar->isEnabled());
    EXPECT_EQ(f.btnCopiar->toolTip(), "Iniciar la copia de los archivos de la lista en la carpeta de destino");
    EXPECT_EQ(f.btnCarpeta1->toolTip(), "Seleccionar carpeta...");
    EXPECT_EQ(f.btnCarpeta2->toolTip(), "Seleccionar carpeta...");
    // The progress timer starts idle, with a 1 ms interval.
    EXPECT_FALSE(f.TimerProgreso->isActive());
    EXPECT_EQ(f.TimerProgreso->interval(), 1);
    EXPECT_TRUE(f.panelEstado0->text().isEmpty());
    EXPECT_TRUE(f.panelEstado1->text().isEmpty());
    EXPECT_EQ(f.panelEstado0->width(), 150);
}

TEST_F(VentanaPrincipalTest, NombresAccesiblesYOrdenDeTabulacion)
{
    TForm1& f = crear();
    const std::pair<QWidget*, const char*> nombres[] = {
        {f.btnCarpeta1, "Seleccionar carpeta de origen"}, {f.btnCarpeta2, "Seleccionar carpeta de destino"},
        {f.Edit1, "Carpeta de origen"},          {f.Edit2, "Carpeta de destino"},
        {f.SpinEdit1, "Días"},                   {f.DateTimePicker1, "Fecha"},
        {f.ListView1, "Archivos encontrados"},   {f.ProgressBar, "Progreso total"},
        {f.ProgressBarArchivo, "Progreso del archivo"},  {f.ComboFecha, "Tipo de fecha"},
        {f.statusBar(), "Barra de estado"},
    };
    for (const auto& [control, nombre] : nombres)
        EXPECT_EQ(control->accessibleName(), QString::fromUtf8(nombre));
    // The labels above the bars are tied to them.
    EXPECT_EQ(f.LabelArchivoActual->buddy(), f.ProgressBarArchivo);
    EXPECT_EQ(f.LabelProgresoCopia->buddy(), f.ProgressBar);

    const std::vector<QWidget*> esperado = {f.Edit1,     f.btnCarpeta1, f.ComboFecha, f.SpinEdit1, f.DateTimePicker1,
                                            f.btnBuscar, f.ListView1,   f.Edit2,      f.btnCarpeta2, f.btnCopiar};
    std::vector<QWidget*> orden{f.Edit1};
    // Walks the focus chain from Edit1, keeping only the listed controls, until as many as
    // expected are collected. Unlisted widgets in the chain are passed over, so only the relative
    // order is compared.
    for (QWidget* control = f.Edit1->nextInFocusChain(); orden.size() < esperado.size(); control = control->nextInFocusChain())
        if (std::find(esperado.begin(), esperado.end(), control) != esperado.end())
            orden.push_back(control);
    EXPECT_EQ(orden, esperado);
}

TEST_F(VentanaPrincipalTest, LoQueLeeUnLectorDePantalla)
{
    TForm1& f = crear();
    // queryAccessibleInterface gives the interface an assistive tool reads for the widget.
    const auto accesible = [](QObject* objeto) { return QAccessible::queryAccessibleInterface(objeto); };
    // The drop-down by its purpose, its choice as its value.
    EXPECT_EQ(accesible(f.ComboFecha)->text(QAccessible::Name), "Tipo de fecha");
    EXPECT_EQ(accesible(f.ComboFecha)->text(QAccessible::Value), "Modificados");
    // The date as it shows it, and no number for it.
    EXPECT_EQ(accesible(f.DateTimePicker1)->text(QAccessible::Value), f.DateTimePicker1->text());
    // With no value interface, the date is read as its shown text rather than as a number to step.
    EXPECT_EQ(accesible(f.DateTimePicker1)->valueInterface(), nullptr);
    // The frame behind the list and the size grip are not read.
    for (QWidget* decoracion : std::initializer_list<QWidget*>{f.Bevel1, f.statusBar()->findChild<QSizeGrip*>()}) {
        ASSERT_NE(decoracion, nullptr);
        EXPECT_TRUE(accesible(decoracion)->state().invisible) << decoracion->metaObject()->className();
    }
}

TEST_F(VentanaPrincipalTest, LosTextosPropiosDeQtEnCastellano)
{
    TForm1& f = crear();
    // The caller owns the menu createStandardContextMenu returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(f.Edit1->createStandardContextMenu());
    QStringList textos;
    for (const QAction* accion : menu->actions())
        textos << accion->text().remove(u'&').section(u'\t', 0, 0);
    EXPECT_TRUE(textos.contains("Copiar")) << textos.join(", ").toStdString();
    EXPECT_TRUE(textos.contains("Seleccionar todo")) << textos.join(", ").toStdString();
}

TEST_F(VentanaPrincipalTest, CentradaEnLaPantallaAlEmpezar)
{
    TForm1& f = crear();
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Placed before the window system adds its frame: centred within it.
    const QSize marco = f.frameGeometry().size() - f.geometry().size();
    EXPECT_LE(std::abs(f.geometry().center().x() - centro.x()), marco.width() / 2 + 1);
    EXPECT_LE(std::abs(f.geometry().center().y() - centro.y()), marco.height() / 2 + 1);
}

TEST_F(VentanaPrincipalTest, MenusYColumnas)
{
    TForm1& f = crear();
    // Lists a menu's action texts, writing each separator as "-" so their positions are checked
    // too.
    const auto textos = [](QMenu* menu) {
        QStringList resultado;
        for (QAction* accion : menu->actions())
            resultado << (accion->isSeparator() ? QStringLiteral("-") : accion->text());
        return resultado;
    };
    EXPECT_EQ(f.Archivo1->title(), "&Archivo");
    EXPECT_EQ(textos(f.Archivo1), (QStringList{"1) Seleccionar carpeta origen", "2) Seleccionar carpeta destino", "-",
                                              "Ver el registro de la última copia", "-",
                                              "Restablecer valores iniciales", "-", "Salir"}));
    EXPECT_EQ(textos(f.Ayuda1), (QStringList{"Ayuda rápida", "Acerca de Tarvelo", "Me gusta este programa! Donación",
                                             "Más programas del mismo autor..."}));
    EXPECT_EQ(f.Ayudarpida1->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(textos(f.PopupMenu1),
              (QStringList{"Abrir", "Abrir carpeta contenedora", "Quitar seleccionados de la lista", "-", "&Ordenar por"}));
    // With the list empty, the row actions start disabled.
    for (QAction* accion : {f.Abrir1, f.Abrircarpetacontenedora1, f.Quitarseleccionadosdelalista1})
        EXPECT_FALSE(accion->isEnabled());
    EXPECT_EQ(textos(f.Ordenarpor1), (QStringList{"Archivo", "Tamaño", "Modificado", "Creado"}));

    // The byte count is kept by each row but is no column a view (or a
    // screen reader) is given.
    const QStringList titulos{"Archivo", "Tamaño", "Modificado", "Creado"};
    const int anchos[] = {360, 100, 140, 140};
    ASSERT_EQ(f.modelo->columnCount(), 4);
    // Each of the four columns has its own title and drawn width; the byte count noted above is
    // not among them.
    for (int columna = 0; columna < 4; ++columna) {
        EXPECT_EQ(f.modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[columna]);
        EXPECT_EQ(f.ListView1->columnWidth(columna), anchos[columna]);
    }
    // Sizes are right-aligned, in the header and the cells.
    const auto derecha = [](const QVariant& alineacion) {
        // The vertical bits are masked out, so AlignRight | AlignVCenter still counts as right.
        return (alineacion.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask) == Qt::AlignRight;
    };
    // A row is needed before a cell's alignment can be read. Its size cell is right-aligned while
    // its path cell is not.
    agregar("/d/a", 1536);
    EXPECT_TRUE(derecha(f.modelo->headerData(columnaTamano, Qt::Horizontal, Qt::TextAlignmentRole)));
    EXPECT_TRUE(derecha(f.modelo->index(0, columnaTamano).data(Qt::TextAlignmentRole)));
    EXPECT_FALSE(derecha(f.modelo->index(0, columnaArchivo).data(Qt::TextAlignmentRole)));
    EXPECT_EQ(f.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(VentanaPrincipalTest, AnclasAlAgrandarLaVentana)
{
    TForm1& f = crear();
    const auto antes = [&](QWidget* control) { return control->geometry(); };
    const QRect lista = antes(f.ListView1), barra = antes(f.ProgressBar), barraArchivo = antes(f.ProgressBarArchivo),
                destino = antes(f.Edit2), copiar = antes(f.btnCopiar), buscar = antes(f.btnBuscar),
                origen = antes(f.Edit1), etiqueta2 = antes(f.Label2), etiqueta5 = antes(f.Label5);
    // Grows the window 100 wider and 50 higher. processEvents lets the resize reach the anchoring
    // before the checks.
    f.resize(f.width() + 100, f.height() + 50);
    QCoreApplication::processEvents();

    // Each control follows its anchors. The list stretches both ways, and the bars stretch across
    // and move down. The destination row moves down, Copiar follows the bottom-right corner,
    // Buscar follows the right edge, and Edit1 stays put.
    EXPECT_EQ(f.ListView1->geometry(), lista.adjusted(0, 0, 100, 50));
    EXPECT_EQ(f.ProgressBar->geometry(), barra.adjusted(0, 50, 100, 50));
    EXPECT_EQ(f.ProgressBarArchivo->geometry(), barraArchivo.adjusted(0, 50, 100, 50));
    EXPECT_EQ(f.Edit2->geometry(), destino.translated(0, 50));
    EXPECT_EQ(f.Label2->geometry(), etiqueta2.translated(0, 50));
    EXPECT_EQ(f.Label5->geometry(), etiqueta5.translated(0, 50));
    EXPECT_EQ(f.btnCopiar->geometry(), copiar.translated(100, 50));
    EXPECT_EQ(f.btnBuscar->geometry(), buscar.translated(100, 0));
    EXPECT_EQ(f.Edit1->geometry(), origen);
    // The path column takes the width the window gained; the others keep theirs.
    EXPECT_EQ(f.ListView1->columnWidth(0), 460);
    EXPECT_EQ(f.ListView1->columnWidth(1), 100);
    // Shrinking back returns the path column to 360, so the gained width is given back rather than
    // kept.
    f.resize(f.width() - 100, f.height() - 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.ListView1->columnWidth(0), 360);
}

// On a screen narrower and lower than the drawn window (twice the scale
// on a small screen): no control covers another or is cut by the page's
// edge. The folder fields give way first (at 620 pixels all shows); on a
// narrower screen still the page scrolls to what the window cannot show.
TEST_F(VentanaPrincipalTest, EnUnaPantallaEstrechaNadaSeMontaNiSeCorta)
{
    // Made narrow before it shows, as on a small screen.
    ventana = std::make_unique<TForm1>(plataforma, std::nullopt);
    TForm1& f = *ventana;
    // The minimum size is lifted so the window can be set smaller than the drawn layout before it
    // first shows.
    f.setMinimumSize(0, 0);
    f.resize(620, 430);
    f.show();
    // The central widget is a scroll area; the laid-out controls are children of its inner widget.
    auto* pagina = qobject_cast<QScrollArea*>(f.centralWidget());
    ASSERT_NE(pagina, nullptr);
    QWidget* contenido = pagina->widget();
    for (const int ancho : {620, 480}) {
        SCOPED_TRACE(ancho);
        f.resize(ancho, 430);
        QCoreApplication::processEvents();
        // Only the 480-pixel width needs horizontal scrolling; at 620 the content fits.
        EXPECT_EQ(pagina->horizontalScrollBar()->maximum() > 0, ancho == 480);
        // At both widths the source field has given up some of its drawn 400 pixels.
        EXPECT_LT(f.Edit1->width(), 400);
        // While searching or copying the list gives way to the copy panel,
        // which lies inside the sunken frame.
        for (const bool panelDeCopia : {false, true}) {
            SCOPED_TRACE(panelDeCopia);
            // Sets up the copy state by hand: the list is hidden, and the file label, file bar and
            // cancel button are shown.
            f.ListView1->setVisible(!panelDeCopia);
            for (QWidget* control : {static_cast<QWidget*>(f.LabelArchivoActual),
                                     static_cast<QWidget*>(f.ProgressBarArchivo), static_cast<QWidget*>(f.btnCancelarCopia)})
                control->setVisible(panelDeCopia);
            std::vector<QWidget*> visibles;
            // Only direct children of the page are compared. Bevel1 is left out because the copy
            // panel's controls lie inside it.
            for (QWidget* control : contenido->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (control->isVisible() && control != f.Bevel1)
                    visibles.push_back(control);
            // The copy panel adds 3 controls shown here and 2 that appear when the list hides,
            // less the list itself: 16 + 4 = 20.
            ASSERT_EQ(visibles.size(), panelDeCopia ? 20u : 16u);
            for (QWidget* control : visibles) {
                const QString nombre = control->metaObject()->className() + (u' ' + control->accessibleName());
                // Each visible control must lie wholly inside the page content and overlap no
                // other. While the copy panel shows, a control must also be either inside Bevel1
                // or clear of it.
                EXPECT_TRUE(contenido->rect().contains(control->geometry())) << nombre.toStdString();
                if (panelDeCopia && f.Bevel1->geometry().intersects(control->geometry())) {
                    EXPECT_TRUE(f.Bevel1->geometry().contains(control->geometry())) << nombre.toStdString();
                }
                for (QWidget* otro : visibles)
                    EXPECT_TRUE(control == otro || !control->geometry().intersects(otro->geometry()))
                        << nombre.toStdString() << " / " << otro->metaObject()->className() << ' '
                        << otro->accessibleName().toStdString();
            }
        }
        // The list keeps room for some rows; its path column gives up what
        // the list lost, the other columns keep their widths (also when the
        // list was hidden meanwhile, as during a copy).
        f.ListView1->show();
        // Whatever the width, the list keeps room for at least five lines of its font.
        EXPECT_GE(f.ListView1->height(), 5 * f.ListView1->fontMetrics().height());
        // The path column loses what the content lost from 784. With a content minimum of at most
        // 620, a 620-pixel width gives 360 − 164 = 196. At 480 the content stays at its minimum
        // and scrolls.
        EXPECT_EQ(f.ListView1->columnWidth(0), 360 - (784 - std::max(ancho, contenido->minimumWidth())));
        EXPECT_EQ(f.ListView1->columnWidth(1), 100);
    }
}

TEST(Anclaje, ElTamanoMinimoGuardaElDibujo)
{
    QWidget contenedor;
    contenedor.resize(300, 200);
    // Rectangles are given in the drawn 300×200 space. The expected minimum is that size less the
    // gaps: 300 − 40 = 260 across and 200 − 70 = 130 down.
    Anclaje anclaje(&contenedor, {300, 200});
    QWidget izquierda(&contenedor), derecha(&contenedor), lista(&contenedor), dentro(&contenedor), abajo(&contenedor);
    lista.setMinimumSize(40, 30);
    anclaje.colocar(&izquierda, {10, 10, 100, 20});                        // fixed at the top left
    anclaje.colocar(&derecha, {150, 10, 140, 20}, anclaArriba | anclaDerecha); // 40 px right of it
    // Anchored on all four sides, the list stretches both ways; its 40×30 minimum bounds how far.
    anclaje.colocar(&lista, {10, 40, 280, 100}, anclaIzquierda | anclaArriba | anclaDerecha | anclaAbajo);
    anclaje.colocar(&dentro, {20, 110, 100, 20}, anclaIzquierda | anclaAbajo); // 70 px below the list's top
    anclaje.colocar(&abajo, {10, 150, 100, 20}, anclaIzquierda | anclaAbajo);
    // Across: the right control reaches the left one after 40 px. Down: the
    // control inside the list reaches its top after 70 px (the list would
    // keep its 30 px, and the bottom one its place, for longer).
    EXPECT_EQ(anclaje.tamanoMinimo(), QSize(260, 130));

}

TEST(Anclaje, UnCampoCedeSuAnchoAlEstrechar)
{
    // Narrower than drawn, the field stretches and the button follows the
    // right edge; the field keeps its least width of 60 px. Wider, both lie
    // as drawn, anchored left.
    QWidget contenedor;
    contenedor.resize(300, 40);
    contenedor.show();
    Anclaje anclaje(&contenedor, {300, 40});
    QWidget campo(&contenedor), boton(&contenedor);
    campo.setMinimumWidth(60);
    // Going by the cases below, the third argument governs widths at or above the drawn 300, and
    // the fourth governs narrower ones.
    anclaje.colocar(&campo, {10, 10, 200, 20}, anclasPorDefecto, anclaIzquierda | anclaDerecha);
    anclaje.colocar(&boton, {220, 10, 70, 20}, anclasPorDefecto, anclaDerecha);
    // The field can give up 200 − 60 = 140 pixels, so the least width is 160. The height 30
    // matches the controls' bottom at 10 + 20.
    EXPECT_EQ(anclaje.tamanoMinimo(), QSize(300 - 140, 30));
    const struct {
        int ancho;
        QRect campo, boton;
    } casos[] = {{250, {10, 10, 150, 20}, {170, 10, 70, 20}}, {350, {10, 10, 200, 20}, {220, 10, 70, 20}}};
    for (const auto& caso : casos) {
        contenedor.resize(caso.ancho, 40);
        EXPECT_EQ(campo.geometry(), caso.campo) << caso.ancho;
        EXPECT_EQ(boton.geometry(), caso.boton) << caso.ancho;
    }
}

TEST_F(VentanaPrincipalTest, LasRutasLargasMuestranSuNombre)
{
    // Rows lose the middle of a long path, not its end; a folder field
    // shows its whole path as its tip (how the fields and the "Copiando"
    // label draw is seen on screenshots).
    TForm1& f = crear();
    // The view's elide mode cuts the middle of any text it has to shorten itself.
    EXPECT_EQ(f.ListView1->textElideMode(), Qt::ElideMiddle);
    const std::string larga = "/home/usuaria/Proyecto/Facturas 2026/lote 05/" + std::string(80, 'x') + "/factura final.pdf";
    // The full path stays the field's text and tip, so nothing is lost to a screen reader or a
    // hover.
    f.Edit2->fijarRuta(larga);
    EXPECT_EQ(f.Edit2->toolTip(), QString::fromStdString(larga));
    EXPECT_EQ(f.Edit2->text(), QString::fromStdString(larga)); // whole, for a screen reader

    // A row draws its file name whole, the folders losing their middle.
    agregar("/tmp/datos/Proyecto/Facturas 2026/lote 05/factura-marzo-cliente-grande.pdf", 100);
    // Builds the option the view would pass for the first path cell, narrowed to 260 pixels.
    // DelegadoDeRutas then fills its text as it would before painting.
    QStyleOptionViewItem opcion;
    opcion.initFrom(f.ListView1->viewport());
    opcion.widget = f.ListView1;
    opcion.rect = f.ListView1->visualRect(f.modelo->index(0, 0));
    opcion.rect.setWidth(260);
    auto* delegado = dynamic_cast<DelegadoDeRutas*>(f.ListView1->itemDelegateForColumn(0));
    ASSERT_NE(delegado, nullptr);
    delegado->initStyleOption(&opcion, f.modelo->index(0, 0));
    // The leading folder and the whole file name survive, and an ellipsis replaces the folders
    // between them. The model's display text remains the full path.
    EXPECT_TRUE(opcion.text.startsWith("/tmp")) << opcion.text.toStdString();
    EXPECT_TRUE(opcion.text.contains(QStringLiteral("…")) && opcion.text.endsWith("/factura-marzo-cliente-grande.pdf"))
        << opcion.text.toStdString();
    EXPECT_EQ(f.modelo->data(f.modelo->index(0, 0), Qt::DisplayRole).toString().toStdString(),
              "/tmp/datos/Proyecto/Facturas 2026/lote 05/factura-marzo-cliente-grande.pdf");
}

TEST(RutaQueCabe, ElNombreQuedaEnteroYLaCarpetaPierdeSuMedio)
{
    // All widths below are measured with this font's metrics.
    const QFontMetrics medidas(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString nombre = QStringLiteral("factura-marzo-cliente-grande.pdf");
    const QString ruta = QStringLiteral("/home/usuaria/Proyecto/Facturas 2026/lote 05/") + nombre;
    const int anchoNombre = medidas.horizontalAdvance(nombre);
    // The widths bracket the name: the full path, the name plus 120, and the name plus exactly the
    // width of "…/", the tightest room that keeps the name whole. The last is 40 less than the
    // name.
    const struct {
        int ancho;
        bool nombreEntero; // else cut in its own middle
    } casos[] = {
        {medidas.horizontalAdvance(ruta), true},   // fits: whole
        {anchoNombre + 120, true},                 // the folders lose their middle
        {anchoNombre + medidas.horizontalAdvance(QStringLiteral("…/")), true},
        {anchoNombre - 40, false},                 // a name wider than the room
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ancho);
        const QString texto = rutaQueCabe(ruta, medidas, caso.ancho);
        // Whatever the room, the returned text never measures wider than it.
        EXPECT_LE(medidas.horizontalAdvance(texto), caso.ancho) << texto.toStdString();
        // A whole name stays after its slash; a cut one does not end with "/" plus the name.
        EXPECT_EQ(texto.endsWith(u'/' + nombre), caso.nombreEntero) << texto.toStdString();
        if (caso.ancho >= medidas.horizontalAdvance(ruta))
            EXPECT_EQ(texto, ruta);
        else if (caso.nombreEntero)
            EXPECT_TRUE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        else
            EXPECT_TRUE(texto.startsWith(QStringLiteral("…/fac")) && texto.endsWith(QStringLiteral(".pdf")))
                << texto.toStdString();
    }
    // A bare name is cut in its middle, keeping its ending.
    const QString corto = rutaQueCabe(nombre, medidas, anchoNombre / 2);
    EXPECT_TRUE(corto.endsWith(QStringLiteral(".pdf")) && corto.contains(QStringLiteral("…"))) << corto.toStdString();
}

// Adds a temporary folder to the window fixture for arguments and drops that need real paths.
class ArgumentoTest : public VentanaTest {
protected:
    CarpetaTemporal tmp;
};

TEST_F(ArgumentoTest, SoloUnaCarpetaExistenteLlenaElOrigen)
{
    const std::string archivo = tmp.escribir("archivo.txt");
    // A file, a missing path and an empty string each leave the source empty, and none of them
    // shows a message.
    for (const std::string& argumento : {archivo, tmp / "no-existe", std::string()}) {
        crear(argumento);
        EXPECT_TRUE(ventana->Edit1->text().isEmpty()) << argumento;
    }
    EXPECT_TRUE(plataforma.mensajes.empty());
    // An existing folder fills the source, both as stored path and shown text, and leaves Buscar
    // enabled.
    crear(tmp.ruta());
    EXPECT_EQ(ventana->Edit1->ruta(), tmp.ruta());
    EXPECT_EQ(ventana->Edit1->text().toStdString(), tmp.ruta());
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
}

// Sends a drop of these URLs to the source field.
bool soltar(QWidget* campo, const QList<QUrl>& urls)
{
    QMimeData datos;
    datos.setUrls(urls);
    // The drop is sent only if the drag-enter was accepted, as a real drag would stop there. The
    // result is whether the drop itself was accepted.
    QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(campo, &entrada);
    if (!entrada.isAccepted())
        return false;
    QDropEvent suelta(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(campo, &suelta);
    return suelta.isAccepted();
}

TEST_F(ArgumentoTest, CarpetaSoltadaEnElOrigen)
{
    crear();
    // A row added first shows that only an accepted drop clears the list.
    agregar("/viejo/a.txt", 1);
    // The folder name carries a raw non-ASCII byte, which must come back unchanged through its
    // URL.
    const std::string carpeta = tmp.carpeta("nueva \xff carpeta");
    const std::string archivo = tmp.escribir("archivo.txt");

    // A file, or two folders at once, is refused. The row and the empty source stay as they were.
    EXPECT_FALSE(soltar(ventana->Edit1, {urlDeRuta(archivo)}));
    EXPECT_FALSE(soltar(ventana->Edit1, {urlDeRuta(carpeta), urlDeRuta(tmp.ruta())}));
    EXPECT_EQ(ventana->modelo->filas(), 1u);
    EXPECT_TRUE(ventana->Edit1->ruta().empty());

    // One folder is accepted: it becomes the source, the old rows go, and Copiar stays disabled
    // with nothing to copy.
    ASSERT_TRUE(soltar(ventana->Edit1, {urlDeRuta(carpeta)}));
    EXPECT_EQ(ventana->Edit1->ruta(), carpeta);
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
}

TEST(TextoDeError, AgregaPuntoSoloSiHaceFalta)
{
    // Per these cases, a period is added unless the text ends in '.', '!' or ')'. A '?' still gets
    // one, and an empty text stays empty.
    EXPECT_EQ(textoDeError("No se pudo"), "No se pudo.");
    EXPECT_EQ(textoDeError("Listo."), "Listo.");
    EXPECT_EQ(textoDeError("¿Qué?"), "¿Qué?.");
    EXPECT_EQ(textoDeError("Fin!"), "Fin!");
    EXPECT_EQ(textoDeError("(1)"), "(1)");
    EXPECT_EQ(textoDeError(""), "");
}

TEST_F(VentanaPrincipalTest, ErrorEnUnManejadorSeMuestraYLaVentanaSigue)
{
    crear();
    agregar("/d/a.txt", 1);
    // The fake platform's open hook throws, so the failure comes from inside a window handler.
    plataforma.alAbrir = [](const QUrl&) { throw std::runtime_error("No hay programa asociado"); };
    QTreeView* lista = ventana->ListView1;
    const QPoint fila = lista->visualRect(ventana->modelo->index(0, 0)).center();
    // The click selects the row and the double-click then asks the platform to open it.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila);

    // Exactly one error box, titled with the program name, holds the exception's text with the
    // period textoDeError adds. The window stays up with Abrir still enabled.
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::error);
    EXPECT_EQ(plataforma.mensajes[0].texto, "No hay programa asociado.");
    EXPECT_EQ(plataforma.mensajes[0].titulo, "Tarvelo");
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(ventana->Abrir1->isEnabled());
}

} // namespace

namespace {

TEST_F(VentanaPrincipalTest, PistaTambienSobreElBotonDeshabilitado)
{
    TForm1& f = crear();
    ASSERT_FALSE(f.btnCopiar->isEnabled());
    const QPoint centro = f.btnCopiar->rect().center();
    // The help event goes straight to the disabled button at its centre, and the tooltip must
    // still show the button's text.
    QHelpEvent pista(QEvent::ToolTip, centro, f.btnCopiar->mapToGlobal(centro));
    QCoreApplication::sendEvent(f.btnCopiar, &pista);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Iniciar la copia de los archivos de la lista en la carpeta de destino");
    // Hidden again so the shared tooltip does not carry into later tests.
    QToolTip::hideText();
}

TEST_F(VentanaPrincipalTest, CambioDeConfiguracionRegionalSeLeeDeNuevo)
{
    TForm1& f = crear();
    agregar("/d/a", 1536);
    f.actualizarTamanoTotal();
    // 1536 / 1024 = 1.5, written with a comma under the platform's starting configuration.
    EXPECT_EQ(f.panelEstado1->text(), "Tamaño total 1,5 KB");
    // Once the platform's configuration changes and a LocaleChange event arrives, the same total
    // is written with a period.
    plataforma.configuracion = regionalInglesEstadosUnidos();
    QEvent cambio(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&f, &cambio);
    f.actualizarTamanoTotal();
    EXPECT_EQ(f.panelEstado1->text(), "Tamaño total 1.5 KB");
}

} // namespace

namespace {

TEST_F(VentanaPrincipalTest, EnterSobreUnBotonEnfocadoLoPulsa)
{
    TForm1& f = crear();
    // One queued answer for the folder dialog, empty so no folder is chosen.
    plataforma.carpetas = {std::nullopt};
    f.btnCarpeta1->setFocus();
    // Return on the focused button counts as a press: exactly one folder request is made.
    QTest::keyClick(f.btnCarpeta1, Qt::Key_Return);
    EXPECT_EQ(plataforma.carpetasPedidas.size(), 1u);
}

} // namespace
