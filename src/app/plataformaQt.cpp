#include "plataformaQt.h"

#include "cederAtendiendoAlBus.h"
#include "centrado.h"
#include "marcoDeDialogo.h"
#include "dialogoCarpetas.h"
#include "regionalQt.h"
#include "rutaQueCabe.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

// A message box that can open centred on the screen instead of over its owner.
class CajaDeMensaje final : public QMessageBox {
public:
    CajaDeMensaje(QWidget* dueno, bool centradaEnPantalla) : QMessageBox(dueno), centrada_(centradaEnPantalla) {}

protected:
    void showEvent(QShowEvent* evento) override
    {
        // The box takes its final size here, so it is placed after that.
        QMessageBox::showEvent(evento);
        if (centrada_)
            centrarEnPantalla(*this);
    }

private:
    bool centrada_;
};

// The text wraps as a paragraph: the label is as wide as its longest line,
// up to a reading width of about 80 characters (less on a narrow screen).
// The box's own narrower limit, which the scale factor shrinks, would leave
// single words on lines of their own.
void anchoDeParrafo(QMessageBox& caja)
{
    auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (etiqueta == nullptr)
        return;
    const QFontMetrics medidas(etiqueta->font());
    int masLarga = 0;
    for (const QString& linea : caja.text().split(u'\n'))
        masLarga = std::max(masLarga, medidas.horizontalAdvance(linea));
    const QScreen* pantalla = caja.screen();
    const int limite = pantalla != nullptr ? pantalla->availableGeometry().width() * 3 / 4 : 800;
    const int caracter = medidas.averageCharWidth();
    etiqueta->setMinimumWidth(std::min({masLarga + caracter, caracter * 80, limite}));
}

} // namespace

// The replace question's text with the path shortened in its middle, so
// that the box keeps one size whatever the names: its label has a fixed
// width and never wraps.
void conRutaAbreviada(QMessageBox& caja, const QString& ruta, const QString& comparacion)
{
    auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (etiqueta == nullptr)
        return;
    const QFontMetrics medidas(etiqueta->font());
    // Room for a long path, within most of the screen; a little slack so
    // that the comparison line never wraps.
    const QScreen* pantalla = caja.screen();
    const int limite = pantalla != nullptr ? pantalla->availableGeometry().width() * 3 / 4 : 800;
    const int ancho = std::min(limite, std::max(medidas.averageCharWidth() * 110, medidas.horizontalAdvance(comparacion))
                                           + 2 * medidas.averageCharWidth());
    const int resto = medidas.horizontalAdvance(textoPreguntaReemplazo(QString()));
    caja.setText(textoPreguntaReemplazo(rutaQueCabe(ruta, medidas, ancho - resto)) + u'\n'
                 + comparacion);
    etiqueta->setFixedWidth(ancho);
    // The whole path for a screen reader.
    caja.setAccessibleDescription(ruta);
}

Respuesta PlataformaQt::mensaje(QWidget* dueno, TipoMensaje tipo, const QString& texto, const QString& titulo)
{
    return mostrar(dueno, tipo, texto, titulo, {});
}

Respuesta PlataformaQt::preguntarReemplazo(QWidget* dueno, const QString& ruta, const QString& comparacion)
{
    return mostrar(dueno, TipoMensaje::preguntaReemplazo, textoPreguntaReemplazo(ruta) + u'\n' + comparacion,
                   QStringLiteral("Tarvelo"), [&](QMessageBox& caja) { conRutaAbreviada(caja, ruta, comparacion); });
}

Respuesta PlataformaQt::mostrar(QWidget* dueno, TipoMensaje tipo, const QString& texto, const QString& titulo,
                                const std::function<void(QMessageBox&)>& preparar)
{
    // The plain message is centred on the screen, the others over the window.
    CajaDeMensaje caja(dueno, tipo == TipoMensaje::simple);
    // A dialog: a close button and nothing to minimise or maximise.
    caja.setWindowFlags(soloCerrar(caja.windowFlags()));
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    anchoDeParrafo(caja);
    // The buttons that answer, each with its answer; none: the box only informs.
    std::vector<std::pair<QPushButton*, Respuesta>> respuestas;
    const auto boton = [&](const char* texto, QMessageBox::ButtonRole papel, Respuesta respuesta) {
        QPushButton* nuevo = caja.addButton(QString::fromUtf8(texto), papel);
        respuestas.emplace_back(nuevo, respuesta);
        return nuevo;
    };
    switch (tipo) {
    case TipoMensaje::pregunta:
        caja.setIcon(QMessageBox::Question);
        caja.setDefaultButton(boton("Sí", QMessageBox::YesRole, Respuesta::si));
        caja.setEscapeButton(boton("No", QMessageBox::NoRole, Respuesta::no));
        break;
    case TipoMensaje::preguntaReemplazo:
        caja.setIcon(QMessageBox::Question);
        // Each answer has its letter: s, n, t, o, c.
        caja.setDefaultButton(boton("&Sí", QMessageBox::YesRole, Respuesta::si));
        boton("&No", QMessageBox::NoRole, Respuesta::no);
        boton("Sí a &todo", QMessageBox::YesRole, Respuesta::siATodo);
        boton("N&o a todo", QMessageBox::NoRole, Respuesta::noATodo);
        caja.setEscapeButton(boton("&Cancelar", QMessageBox::RejectRole, Respuesta::cancelar));
        break;
    case TipoMensaje::simple:
        caja.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case TipoMensaje::informacion:
    case TipoMensaje::advertencia:
    case TipoMensaje::error:
        caja.setIcon(tipo == TipoMensaje::informacion ? QMessageBox::Information
                     : tipo == TipoMensaje::advertencia ? QMessageBox::Warning
                                                        : QMessageBox::Critical);
        caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        break;
    }
    if (preparar)
        preparar(caja);
    caja.exec();
    for (const auto& [botonPulsado, respuesta] : respuestas)
        if (caja.clickedButton() == botonPulsado)
            return respuesta;
    return respuestas.empty() ? Respuesta::aceptar : respuestas.back().second;
}

std::optional<std::string> PlataformaQt::elegirCarpeta(QWidget* dueno, const std::string& carpetaInicial,
                                                       bool permitirNuevaCarpeta)
{
    if (FolderDialog1.isNull())
        FolderDialog1 = new DialogoCarpetas(dueno);
    FolderDialog1->fijarCarpetaInicial(QFile::decodeName(QByteArray::fromStdString(carpetaInicial)));
    FolderDialog1->permitirNuevaCarpeta(permitirNuevaCarpeta);
    if (FolderDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    return QFile::encodeName(FolderDialog1->carpetaElegida()).toStdString();
}

bool PlataformaQt::abrir(const QUrl& direccion)
{
    return QDesktopServices::openUrl(direccion);
}

bool PlataformaQt::notificar(const QString& titulo, const QString& texto)
{
    // The freedesktop notification service on the session bus. The message
    // is sent without waiting for its answer, so a slow service never holds
    // the window.
    const QString servicio = QStringLiteral("org.freedesktop.Notifications");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(servicio).value())
        return false;
    QDBusMessage aviso = QDBusMessage::createMethodCall(servicio, QStringLiteral("/org/freedesktop/Notifications"),
                                                        servicio, QStringLiteral("Notify"));
    aviso << QStringLiteral("Tarvelo") << 0u << QStringLiteral("tarvelo") << titulo << texto << QStringList()
          << QVariantMap() << -1;
    return bus.send(aviso);
}

ConfiguracionRegional PlataformaQt::regional()
{
    return configuracionRegionalDe(QLocale::system());
}

void PlataformaQt::ceder()
{
    cederAtendiendoAlBus();
}
