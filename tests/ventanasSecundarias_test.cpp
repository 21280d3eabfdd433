// The help and About windows, the web links and the hidden picture.
#include "FormAyuda.h"
#include "FormCreditos.h"
#include "enlace.h"
#include "ventanaDePrueba.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Expected lines of the help text, in the same split that textoDeAyuda has; a trailing space marks
// a line that continues the paragraph on the next line, and an empty string stands for a blank
// line.
const QStringList lineasDeAyuda = {
    "\"Tarvelo\" sirve para buscar y copiar archivos modificados por fecha ",
    "en una carpeta, para después copiarlos en otra respetando la misma estructura ",
    "de carpetas. Esto es útil por ejemplo para realizar copias de respaldo de nuestros ",
    "archivos periodicamente.",
    "",
    "** MODO DE USO **",
    "",
    "1) Seleccionar la carpeta donde se van a buscar los archivos, y después indicar ",
    "la antigüedad en días para buscar los archivos.",
    "",
    "2) Seleccionar la carpeta de destino donde se van a copiar los archivos que ",
    "figuran en la lista. ",
    "",
    "3) Hacer clic en el botón Copiar.",
    "",
    "** CONSEJOS **",
    "",
    "Puede iniciar el programa haciendo clic con el botón derecho sobre cualquier ",
    "carpeta en el gestor de archivos y seleccionando Abrir con > Tarvelo",
};

// Expected lines of the About memo; unlike the help text, these are compared with the memo as they
// stand, with no joining, so each line break shows in the window.
const QStringList lineasAcercaDe = {
    "Este programa es totalmente gratis! sin ",
    "spyware, malware, ni banners.",
    "Si tienes algún comentario, sugerencia o",
    "encontraste alguna falla envía un mail a la ",
    "dirección que figura en esta ventana.",
    "Está totalmente prohibido vender este programa.",
    "El autor se excluye de toda responsabilidad por ",
    "cualquier posible daño que puedan sufrir los ",
    "equipos informáticos del usuario, incluyendo ",
    "daños debidos a un uso del programa como ",
    "incompatibilidades con otras aplicaciones. ",
    "¡Que lo disfrutes!",
};

// Checks that a dialog cannot be resized: its size, minimum and maximum must all equal the given
// size, and its title bar offers only a close button.
void esperarTamanoFijo(QDialog& ventana, QSize tamano)
{
    EXPECT_EQ(ventana.size(), tamano);
    EXPECT_EQ(ventana.minimumSize(), tamano);
    EXPECT_EQ(ventana.maximumSize(), tamano);
    const Qt::WindowFlags banderas = ventana.windowFlags();
    EXPECT_TRUE(banderas & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(banderas & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(banderas & Qt::WindowMaximizeButtonHint);
}

using SecundariasTest = VentanaTest;

TEST_F(SecundariasTest, VentanaDeAyuda)
{
    TForm1& f = crear();
    TFrmAyuda ayuda(&f);
    EXPECT_EQ(ayuda.windowTitle(), "Tarvelo");
    esperarTamanoFijo(ayuda, {433, 359});
    // The text keeps its lines; the box shows each paragraph as one line it
    // wraps itself, so no word is left alone by a fixed break.
    EXPECT_EQ(QString::fromUtf8(textoDeAyuda).split('\n'), lineasDeAyuda);
    QStringList parrafos;
    for (const QString& linea : lineasDeAyuda) {
        // Joins a line onto the previous one only when that one ends in a space and this one is
        // not blank; for example "...por fecha " plus "en una carpeta, ..." becomes one paragraph,
        // while "figuran en la lista. " followed by "" starts a new, empty entry.
        if (!parrafos.isEmpty() && parrafos.back().endsWith(u' ') && !linea.isEmpty())
            parrafos.back() += linea;
        else
            parrafos << linea;
    }
    EXPECT_EQ(ayuda.Memo1->toPlainText().split('\n'), parrafos);
    EXPECT_TRUE(ayuda.Memo1->toPlainText().contains("respetando la misma estructura de carpetas."));
    EXPECT_FALSE(ayuda.Memo1->isReadOnly());
    EXPECT_EQ(ayuda.Memo1->geometry(), QRect(8, 56, 417, 257));
    EXPECT_EQ(ayuda.Shape1->geometry(), QRect(0, 0, 433, 48));
    EXPECT_EQ(ayuda.BitBtn1->text(), "Aceptar");
    EXPECT_EQ(ayuda.BitBtn1->geometry(), QRect(168, 325, 81, 26));
    EXPECT_TRUE(ayuda.BitBtn1->isDefault());
    for (QLabel* titulo : {ayuda.Label7, ayuda.Label8}) {
        EXPECT_EQ(titulo->text(), "Ayuda");
        EXPECT_EQ(titulo->font().pointSize(), 12);
        EXPECT_TRUE(titulo->font().bold());
    }
    // Label8 sits one pixel right and two down from Label7 and is light grey, so it reads as the
    // shadow of the dark title.
    EXPECT_EQ(ayuda.Label7->pos(), QPoint(16, 15));
    EXPECT_EQ(ayuda.Label8->pos(), QPoint(17, 17));
    EXPECT_EQ(ayuda.Label7->palette().color(QPalette::WindowText), QColor(65, 65, 65));
    EXPECT_EQ(ayuda.Label8->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    EXPECT_GT(ayuda.children().indexOf(ayuda.Label7), ayuda.children().indexOf(ayuda.Label8)); // drawn over the shadow
    EXPECT_EQ(ayuda.Image1->geometry(), QRect(392, 8, 32, 32));
}

TEST_F(SecundariasTest, AcercaDeLegibleConUnaPaletaOscura)
{
    // Navy and blue on a dark background become their light twins; on a
    // light palette they stay.
    TForm1& f = crear();
    // The dark palette is applied to the whole application, so the original is saved and restored
    // after the block; the EXPECTs inside do not return early, so the restore always runs.
    const QPalette original = QApplication::palette();
    QPalette oscura = original;
    oscura.setColor(QPalette::Window, QColor(40, 40, 40));
    oscura.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(oscura);
    {
        TFormAcerca acerca(&f, plataforma);
        // The casts give the braced list a single element type for all three labels; a lightness
        // above 150 on the 0 to 255 scale counts as readable on the dark grey window.
        for (const QLabel* etiqueta : {acerca.Label2, static_cast<QLabel*>(acerca.Label3), static_cast<QLabel*>(acerca.Label4)})
            EXPECT_GT(etiqueta->palette().color(QPalette::WindowText).lightness(), 150) << etiqueta->text().toStdString();
    }
    QApplication::setPalette(original);
    // Built after the restore, so it shows the colours the labels get on the ordinary palette.
    TFormAcerca clara(&f, plataforma);
    EXPECT_EQ(clara.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(clara.Label3->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(SecundariasTest, VentanaAcercaDe)
{
    TForm1& f = crear();
    TFormAcerca acerca(&f, plataforma);
    EXPECT_EQ(acerca.windowTitle(), "Acerca de Tarvelo 1.0"); // the version's major and minor
    esperarTamanoFijo(acerca, {314, 215});
    EXPECT_EQ(acerca.Memo1->toPlainText().split('\n'), lineasAcercaDe);
    EXPECT_TRUE(acerca.Memo1->isReadOnly());
    EXPECT_EQ(acerca.BitBtn1->text(), "Cerrar ventana");
    EXPECT_TRUE(acerca.BitBtn1->font().bold());
    EXPECT_EQ(acerca.BitBtn1->geometry(), QRect(168, 184, 137, 25));
    EXPECT_EQ(acerca.Panel1->geometry(), QRect(8, 8, 297, 169));
    EXPECT_EQ(acerca.Label1->text(), "Desarrollado en Argentina por:");
    EXPECT_EQ(acerca.Label1->pos(), QPoint(96, 16));
    EXPECT_EQ(acerca.Label2->text(), "Equipo Tarvelo");
    EXPECT_EQ(acerca.Label2->font().pointSize(), 14);
    EXPECT_EQ(acerca.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(acerca.Label3->text(), "contacto@tarvelo.example");
    EXPECT_EQ(acerca.Label3->toolTip(), "Enviar un mail...");
    EXPECT_TRUE(acerca.Label3->font().underline());
    EXPECT_EQ(acerca.Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(acerca.Label4->text(), "tarvelo.example");
    EXPECT_EQ(acerca.Label4->pos(), QPoint(121, 73));
    EXPECT_EQ(acerca.Image1->geometry(), QRect(19, 19, 32, 32));
    EXPECT_EQ(acerca.Image1->parentWidget(), acerca.Panel2);
    // The main window's title carries the same site that Label4 shows.
    EXPECT_EQ(f.windowTitle(), "Tarvelo - Por tarvelo.example");
}

TEST_F(SecundariasTest, EscNoCierraYEnterEnLosTextosNoLlegaAlBoton)
{
    TForm1& f = crear();
    TFrmAyuda ayuda(&f);
    TFormAcerca acerca(&f, plataforma);
    // Escape must leave each dialog visible; both are shown first so that the key goes to a
    // visible window.
    for (QDialog* ventana : {static_cast<QDialog*>(&ayuda), static_cast<QDialog*>(&acerca)}) {
        ventana->show();
        QTest::keyClick(ventana, Qt::Key_Escape);
        EXPECT_TRUE(ventana->isVisible());
    }
    ayuda.Memo1->setFocus();
    // The help memo is editable, so Return adds a block instead of pressing the default button;
    // the About memo is read-only, so Return leaves its text unchanged and the window stays open.
    const int lineas = ayuda.Memo1->blockCount();
    QTest::keyClick(ayuda.Memo1, Qt::Key_Return);
    EXPECT_TRUE(ayuda.isVisible());
    EXPECT_EQ(ayuda.Memo1->blockCount(), lineas + 1);
    acerca.Memo1->setFocus();
    QTest::keyClick(acerca.Memo1, Qt::Key_Return);
    EXPECT_TRUE(acerca.isVisible());
    EXPECT_EQ(acerca.Memo1->toPlainText().split('\n'), lineasAcercaDe);

    // Return on the button itself closes the About window and accepts it.
    QTest::keyClick(acerca.BitBtn1, Qt::Key_Return);
    EXPECT_FALSE(acerca.isVisible());
    EXPECT_EQ(acerca.result(), QDialog::Accepted);
}

TEST_F(SecundariasTest, AyudaModalConF1CentradaYConSusCambios)
{
    TForm1& f = crear();
    TFrmAyuda ayuda(&f);
    // Pointing the main form at this dialog makes the help action show this instance, so its state
    // can be checked across the three openings.
    f.FrmAyuda = &ayuda;
    f.activateWindow();
    QPoint primeraVez;
    // The help window opens modally, so trigger() blocks; a zero-delay timer runs inside that
    // modal loop, checks the window, edits the memo and closes it by clicking the button.
    QTimer::singleShot(0, &ayuda, [&] {
        EXPECT_TRUE(ayuda.isModal());
        EXPECT_EQ(ayuda.focusWidget(), ayuda.BitBtn1);
        primeraVez = ayuda.geometry().center();
        ayuda.Memo1->setFocus();
        ayuda.Memo1->setPlainText(QStringLiteral("cambiado"));
        ayuda.BitBtn1->click();
    });
    f.Ayudarpida1->trigger();
    // The first opening is centred on the main window; a Manhattan distance of up to 4 pixels is
    // allowed for rounding.
    EXPECT_LE((primeraVez - f.geometry().center()).manhattanLength(), 4);
    // Moved by the user through the window system, not by the program.
    QPoint centrada;
    QTimer::singleShot(0, &ayuda, [&] {
        centrada = ayuda.pos();
        ayuda.windowHandle()->setFramePosition(ayuda.windowHandle()->framePosition() + QPoint(30, 20));
        ayuda.close();
    });
    f.Ayudarpida1->trigger();
    const QPoint movida = ayuda.pos();
    // If the window system ignored the move, the check that the position is kept would prove
    // nothing, so the test stops here.
    ASSERT_NE(movida, centrada);
    // On the third opening, the moved position, the edited text and the focus on the button must
    // all survive; the window is only re-centred on its first opening.
    QTimer::singleShot(0, &ayuda, [&] {
        EXPECT_EQ(ayuda.pos(), movida);
        EXPECT_EQ(ayuda.Memo1->toPlainText(), "cambiado");
        EXPECT_EQ(ayuda.focusWidget(), ayuda.BitBtn1);
        ayuda.close();
    });
    f.Ayudarpida1->trigger();
    EXPECT_FALSE(ayuda.isVisible());
}

TEST_F(SecundariasTest, CuatroEnlaces)
{
    TForm1& f = crear();
    TFormAcerca acerca(&f, plataforma);
    acerca.show();
    // The recording platform stores each URL in the order it was asked to open it: the two menu
    // actions first, then the mail and web labels.
    f.MegustaesteprogramaDonar1->trigger();
    f.Msprogramas1->trigger();
    QTest::mouseClick(acerca.Label3, Qt::LeftButton);
    QTest::mouseClick(acerca.Label4, Qt::LeftButton);
    // Stops before indexing if fewer than four URLs were recorded.
    ASSERT_EQ(plataforma.abiertos.size(), 4u);
    EXPECT_EQ(plataforma.abiertos[0].toEncoded(),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_donations&business=donaciones@tarvelo.example"
              "&item_name=Programas%20gratis%20de%20tarvelo.example&no_shipping=0&no_note=1&tax=1&bn=PP-DonationsBF");
    EXPECT_EQ(plataforma.abiertos[1].toEncoded(), "http://tarvelo.example/soft.htm");
    EXPECT_EQ(plataforma.abiertos[2].toEncoded(), "mailto:contacto@tarvelo.example?subject=Pelvorin");
    EXPECT_EQ(plataforma.abiertos[3].toEncoded(), "http://tarvelo.example");
}

TEST_F(SecundariasTest, LosEnlacesSonEnlacesParaUnLectorDePantalla)
{
    TForm1& f = crear();
    TFormAcerca acerca(&f, plataforma);
    acerca.show();
    const std::pair<QWidget*, const char*> enlaces[] = {
        {acerca.Label3, "mailto:contacto@tarvelo.example?subject=Pelvorin"},
        {acerca.Label4, "http://tarvelo.example"},
    };
    // Each link must present itself to assistive tools as a focusable Link with a name and a press
    // action, and be reachable with Tab.
    for (const auto& [enlace, direccion] : enlaces) {
        SCOPED_TRACE(direccion);
        QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(enlace);
        ASSERT_NE(accesible, nullptr);
        EXPECT_EQ(accesible->role(), QAccessible::Link);
        EXPECT_FALSE(accesible->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(accesible->state().focusable);
        EXPECT_EQ(enlace->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        ASSERT_NE(accesible->actionInterface(), nullptr);
        const auto presionar = [&] { accesible->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };
        const auto enter = [&] { QTest::keyClick(enlace, Qt::Key_Return); };
        const auto espacio = [&] { QTest::keyClick(enlace, Qt::Key_Space); };
        // Each of the three ways of activating a link (press action, Return, Space) starts from an
        // empty list and must open exactly that link's address once.
        for (const std::function<void()>& activar : {std::function<void()>(presionar), std::function<void()>(enter),
                                                     std::function<void()>(espacio)}) {
            plataforma.abiertos.clear();
            activar();
            ASSERT_EQ(plataforma.abiertos.size(), 1u);
            EXPECT_EQ(plataforma.abiertos[0].toEncoded(), direccion);
            EXPECT_TRUE(acerca.isVisible()); // Enter on a link does not close the window
        }
    }
    // Tab goes from the button through both links.
    std::vector<QWidget*> cadena;
    // Walks the whole focus chain from the button back round to it, keeping only the two links, so
    // their Tab order is checked regardless of other widgets.
    for (QWidget* control = acerca.BitBtn1->nextInFocusChain(); control != acerca.BitBtn1;
         control = control->nextInFocusChain())
        if (control == acerca.Label3 || control == acerca.Label4)
            cadena.push_back(control);
    EXPECT_EQ(cadena, (std::vector<QWidget*>{acerca.Label3, acerca.Label4}));
}

TEST(ImagenOculta, ColorXPorXPorYConDesborde)
{
    // The picture is 2001 by 1101, so (2000, 1100) is its last pixel; each colour is x·x·y kept to
    // 32 bits, with the lowest byte in red, the next in green and the third in blue.
    const QImage imagen = imagenOculta({2001, 1101});
    EXPECT_EQ(imagen.pixel(0, 500), qRgb(0, 0, 0));
    // For example 1·1·1 = 1 gives red 1, 16·16·1 = 256 gives green 1, 256·256·1 = 65536 gives blue
    // 1, and 3·3·5 = 45 gives red 45.
    EXPECT_EQ(imagen.pixel(1, 1), qRgb(1, 0, 0));
    EXPECT_EQ(imagen.pixel(16, 1), qRgb(0, 1, 0));
    EXPECT_EQ(imagen.pixel(256, 1), qRgb(0, 0, 1));
    EXPECT_EQ(imagen.pixel(3, 5), qRgb(45, 0, 0));
    // 2000 · 2000 · 1100 wraps past 2^32 to 0x0642AC00.
    EXPECT_EQ(imagen.pixel(2000, 1100), qRgb(0x00, 0xAC, 0x42));
}

TEST_F(SecundariasTest, ImagenOcultaTerminaConElMensaje)
{
    TForm1& f = crear();
    TFormAcerca acerca(&f, plataforma);
    acerca.show();
    // The picture's window must have been painted before the message shows.
    class Pinturas final : public QObject {
    public:
        // Counts paint events of the widget whose object name is "imagenOculta" and returns false
        // so that every event still reaches its target.
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            if (evento->type() == QEvent::Paint && objeto->objectName() == "imagenOculta")
                ++pinturas;
            return false;
        }
        int pinturas = 0;
    } pinturas;
    // Installed on the application, the filter sees events for every object, including a window
    // the double click creates.
    qApp->installEventFilter(&pinturas);
    int pinturasAlMostrar = -1;
    // Takes a snapshot of the paint count at the moment the message is shown, which must be at
    // least one.
    plataforma.alMostrar = [&](const MensajeMostrado&) { pinturasAlMostrar = pinturas.pinturas; };
    QTest::mouseDClick(acerca.Image1, Qt::LeftButton);
    // Removed before the filter object goes out of scope, and the callback is cleared, because
    // both refer to locals of this test.
    qApp->removeEventFilter(&pinturas);
    plataforma.alMostrar = nullptr;
    EXPECT_GE(pinturasAlMostrar, 1);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::advertencia);
    EXPECT_EQ(plataforma.mensajes[0].titulo, "Easter Egg");
    EXPECT_EQ(plataforma.mensajes[0].texto, "¡¡¡ Felicitaciones !!! Descubriste un código oculto :-P !!!");
    // After the message, no borderless top-level window may still be visible, so the picture's
    // window has been closed.
    for (QWidget* ventana : QApplication::topLevelWidgets())
        EXPECT_FALSE(ventana->isVisible() && ventana->windowFlags() & Qt::FramelessWindowHint);
}

} // namespace
