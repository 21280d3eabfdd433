#include "aplicacion.h"

#include "plataforma.h"

#include <QIcon>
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
    setApplicationName(QStringLiteral("Tarvelo"));
    setApplicationDisplayName(QStringLiteral("Tarvelo"));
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
