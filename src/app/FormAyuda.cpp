/*
 * Builds the help window from fixed-position children in a 433 by 359 window: a painted white band
 * across the top, a title drawn twice one pixel apart so the lighter copy reads as a shadow, the
 * icon at the band's right, an accept button and a text box with the usage text. The text passes
 * through textoSinSaltosFijos first, so the box wraps each paragraph itself.
 */
#include "FormAyuda.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

const char* const textoDeAyuda =
    "\"Tarvelo\" sirve para buscar y copiar archivos modificados por fecha \n"
    "en una carpeta, para después copiarlos en otra respetando la misma estructura \n"
    "de carpetas. Esto es útil por ejemplo para realizar copias de respaldo de nuestros \n"
    "archivos periodicamente.\n"
    "\n"
    "** MODO DE USO **\n"
    "\n"
    "1) Seleccionar la carpeta donde se van a buscar los archivos, y después indicar \n"
    "la antigüedad en días para buscar los archivos.\n"
    "\n"
    "2) Seleccionar la carpeta de destino donde se van a copiar los archivos que \n"
    "figuran en la lista. \n"
    "\n"
    "3) Hacer clic en el botón Copiar.\n"
    "\n"
    "** CONSEJOS **\n"
    "\n"
    "Puede iniciar el programa haciendo clic con el botón derecho sobre cualquier \n"
    "carpeta en el gestor de archivos y seleccionando Abrir con > Tarvelo";

// Example: "copiarlos en otra respetando la misma estructura \nde carpetas" becomes one line
// joined by a single blank, while "figuran en la lista. \n\n" keeps both breaks because the
// lookahead refuses a newline after the first; a line without a trailing blank, such as
// "periodicamente.\n", keeps its break.
QString textoSinSaltosFijos(QString texto)
{
    // A line that ends in a blank goes on in the next one: the box wraps the
    // paragraph at its own width, so no word is left alone on a line.
    return texto.replace(QRegularExpression(QStringLiteral(" \n(?=[^\n])")), QStringLiteral(" "));
}

namespace {

// The title band: a white rectangle with a silver outline.
class Banda final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setPen(QColor(192, 192, 192));
        pintor.setBrush(Qt::white);
        // The rectangle loses one pixel on the right and bottom so the outline's last column and
        // row fall inside the widget and are not clipped.
        pintor.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QLabel* titulo(QWidget* padre, QPoint lugar, QColor color)
{
    QLabel* etiqueta = etiquetaEn(padre, QStringLiteral("Ayuda"), lugar,
                                  fuenteDe(padre->font(), QStringLiteral("Arial"), 12, true));
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, color);
    etiqueta->setPalette(paleta);
    // A translucent background lets the shadow label underneath show through where the two
    // overlap.
    etiqueta->setAttribute(Qt::WA_TranslucentBackground);
    return etiqueta;
}

} // namespace

TFrmAyuda::TFrmAyuda(QWidget* dueno) : VentanaSecundaria(dueno, QStringLiteral("Tarvelo"), {433, 359})
{
    Shape1 = new Banda(this);
    Shape1->setGeometry(0, 0, 433, 48);
    // Creation order sets the stacking: Label8 comes first, so Label7, a later sibling, paints
    // over it one pixel up and to the left.
    Label8 = titulo(this, {17, 17}, QColor(192, 192, 192));
    Label7 = titulo(this, {16, 15}, QColor(65, 65, 65)); // drawn over its shadow
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap(QStringLiteral(":/tarvelo-32.png")));
    Image1->setGeometry(392, 8, 32, 32);
    BitBtn1 = crearBotonAceptar(QStringLiteral("Aceptar"), {168, 325, 81, 26});
    Memo1 = cajaDeTexto(this, textoSinSaltosFijos(QString::fromUtf8(textoDeAyuda)), {8, 56, 417, 257}, false);
}
