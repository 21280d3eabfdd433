#include "aplicacion.h"

#include "plataforma.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>

#include <exception>

namespace {

// Tool tips come 100 ms after the pointer rests on a control.
class EstiloTarvelo final : public QProxyStyle {
public:
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (pista == SH_ToolTip_WakeUpDelay)
            return 100;
        return QProxyStyle::styleHint(pista, opcion, widget, retorno);
    }
};

} // namespace

AplicacionTarvelo::AplicacionTarvelo(int& argc, char** argv, ServiciosPlataforma& plataforma)
    : QApplication(argc, argv), plataforma_(plataforma)
{
    // The pictures live in this library; a static library needs them named.
    Q_INIT_RESOURCE(recursos);
    // No display name: the window system would append it to every caption.
    setApplicationName(QStringLiteral("Tarvelo"));
    // Qt's own texts (standard buttons, the browser's headers, context
    // menus) in Spanish, as the rest of the program.
    if (traduccionQt_.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&traduccionQt_);
    setStyle(new EstiloTarvelo);
    setWindowIcon(QIcon(QStringLiteral(":/tarvelo-48.png")));
}

bool AplicacionTarvelo::notify(QObject* receptor, QEvent* evento)
{
    std::string texto;
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& error) {
        texto = error.what();
    } catch (...) {
        texto = "Error desconocido";
    }
    plataforma_.mensaje(activeWindow(), TipoMensaje::error, QString::fromStdString(textoDeError(texto)));
    return false;
}

std::string textoDeError(std::string texto)
{
    if (!texto.empty() && static_cast<unsigned char>(texto.back()) > '.')
        texto += '.';
    return texto;
}
