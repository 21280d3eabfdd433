/*
 * Builds the About window: a raised panel holding the author's name, two link labels whose
 * activation opens mail and web addresses through the platform services, the icon in an inner
 * panel, and a text box whose background takes the button colour. An event filter on the icon
 * turns a double click into the hidden picture: a frameless, always-on-top window covering the
 * primary screen with a generated pattern, kept until it has been painted or a second has passed,
 * then closed before a message is shown.
 */
#include "FormCreditos.h"

#include "colores.h"

#include "datosDelAutor.h"
#include "enlace.h"
#include "enlaces.h"
#include "plataforma.h"
#include "version.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QEventLoop>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <utility>

const char* const textoAcercaDe =
    "Este programa es totalmente gratis! sin \n"
    "spyware, malware, ni banners.\n"
    "Si tienes algún comentario, sugerencia o\n"
    "encontraste alguna falla envía un mail a la \n"
    "dirección que figura en esta ventana.\n"
    "Está totalmente prohibido vender este programa.\n"
    "El autor se excluye de toda responsabilidad por \n"
    "cualquier posible daño que puedan sufrir los \n"
    "equipos informáticos del usuario, incluyendo \n"
    "daños debidos a un uso del programa como \n"
    "incompatibilidades con otras aplicaciones. \n"
    "¡Que lo disfrutes!";

namespace {

QFrame* panelElevado(QWidget* padre, QRect rectangulo)
{
    auto* panel = new QFrame(padre);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(rectangulo);
    return panel;
}

Enlace* enlace(QWidget* padre, const char* texto, QPoint lugar, std::function<void()> alActivar)
{
    auto* nuevo = new Enlace(QString::fromUtf8(texto), padre);
    nuevo->adjustSize();
    nuevo->move(lugar);
    // The link keeps this callback and runs it when activated; the constructor passes lambdas that
    // call Label3Click and Label4Click.
    nuevo->alActivar = std::move(alActivar);
    return nuevo;
}

// The frameless window that shows the hidden picture; it tells when it has
// been painted.
class CuadroImagen final : public QWidget {
public:
    explicit CuadroImagen(QImage imagen)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), imagen_(std::move(imagen))
    {
        setObjectName(QStringLiteral("imagenOculta"));
        // The image is built at the screen's size and fills the widget, so Qt need not clear the
        // background before each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Read after show(): a paint that already happened during show() means the wait loop is
    // skipped.
    bool pintado = false;
    std::function<void()> alPintar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(0, 0, imagen_);
        pintado = true;
        if (alPintar)
            alPintar();
    }

private:
    QImage imagen_;
};

// The longest the picture waits to be painted before it goes.
constexpr int esperaMaximaDePintura = 1000;

} // namespace

QImage imagenOculta(QSize tamano)
{
    QImage imagen(tamano, QImage::Format_RGB32);
    for (int y = 0; y < tamano.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < tamano.width(); ++x) {
            // Unsigned 32-bit arithmetic wraps modulo 2^32. Example: x = 300, y = 10 gives 900000
            // = 0x0DBBA0, so red 160 (0xA0), green 187 (0xBB), blue 13 (0x0D).
            const std::uint32_t color = static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(x)
                                        * static_cast<std::uint32_t>(y);
            fila[x] = qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                           static_cast<int>(color >> 16 & 0xFF));
        }
    }
    return imagen;
}

TFormAcerca::TFormAcerca(QWidget* dueno, ServiciosPlataforma& plataforma)
    : VentanaSecundaria(dueno, QStringLiteral("Acerca de Tarvelo ") + QString::fromUtf8(versionCortaTarvelo), {314, 215}), plataforma_(plataforma)
{
    BitBtn1 = crearBotonAceptar(QStringLiteral("Cerrar ventana"), {168, 184, 137, 25});
    BitBtn1->setFont(fuenteDe(font(), {}, 8, true));
    Panel1 = panelElevado(this, {8, 8, 297, 169});
    Label1 = etiquetaEn(Panel1, QStringLiteral("Desarrollado en Argentina por:"), {96, 16}, fuenteDe(font(), {}, 8, true));
    Label2 = etiquetaEn(Panel1, QString::fromUtf8(nombreDelAutor), {112, 32}, fuenteDe(font(), {}, 14, true));
    QPalette azulMarino = Label2->palette();
    // A dark and a light blue are both handed to colorLegible together with the label's palette,
    // which picks the one used for the name.
    azulMarino.setColor(QPalette::WindowText, colorLegible(azulMarino, QColor(0, 0, 128), QColor(150, 175, 255)));
    Label2->setPalette(azulMarino);
    Label3 = enlace(Panel1, correoDelAutor, {120, 53}, [this] { Label3Click(); });
    Label3->setToolTip(QStringLiteral("Enviar un mail..."));
    Label4 = enlace(Panel1, webDelAutor, {121, 73}, [this] { Label4Click(); });
    Panel2 = panelElevado(Panel1, {16, 16, 70, 70});
    Image1 = new QLabel(Panel2);
    Image1->setPixmap(QPixmap(QStringLiteral(":/tarvelo-32.png")));
    Image1->setGeometry(19, 19, 32, 32);
    Memo1 = cajaDeTexto(Panel1, QString::fromUtf8(textoAcercaDe), {16, 96, 265, 57}, true);
    QPalette fondo = Memo1->palette();
    // The text box's base colour is set to the window's button colour so it blends into the raised
    // panel.
    fondo.setColor(QPalette::Base, palette().color(QPalette::Button));
    Memo1->setPalette(fondo);
    // QLabel offers no double-click signal, so the window filters the icon's events to catch it.
    Image1->installEventFilter(this);
}

void TFormAcerca::Label3Click()
{
    plataforma_.abrir(urlDeCorreo());
}

void TFormAcerca::Label4Click()
{
    plataforma_.abrir(urlDeLaWeb());
}

void TFormAcerca::Image1DblClick()
{
    // The pattern covers the whole screen for a moment, then the desktop
    // repaints as the window closes.
    QScreen* pantalla = QGuiApplication::primaryScreen();
    CuadroImagen cuadro(imagenOculta(pantalla->size()));
    cuadro.setGeometry(pantalla->geometry());
    // Shown until the window system has had it painted (a second at most).
    QEventLoop espera;
    cuadro.alPintar = [&espera] { espera.quit(); };
    // The timer is tied to espera, so if the function returns before the second is up it never
    // fires on a destroyed loop.
    QTimer::singleShot(esperaMaximaDePintura, &espera, &QEventLoop::quit);
    cuadro.show();
    // Calling quit on a loop that is not yet running does nothing, so a paint already done during
    // show() would leave exec waiting the full second; this check avoids that.
    if (!cuadro.pintado)
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    cuadro.close();
    plataforma_.mensaje(this, TipoMensaje::advertencia,
                        QStringLiteral("¡¡¡ Felicitaciones !!! Descubriste un código oculto :-P !!!"),
                        QStringLiteral("Easter Egg"));
}

bool TFormAcerca::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick && objeto == Image1) {
        Image1DblClick();
        // Returning true consumes the double click so the label does not handle it further.
        return true;
    }
    return VentanaSecundaria::eventFilter(objeto, evento);
}
