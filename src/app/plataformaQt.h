#pragma once
// The platform services on Qt: message boxes, folder browser, the desktop's
// opener, the system's regional settings, the event loop.
#include "plataforma.h"

#include <QPointer>

#include <functional>

class QMessageBox;

class DialogoCarpetas;

class PlataformaQt final : public ServiciosPlataforma {
public:
    Respuesta mensaje(QWidget* dueno, TipoMensaje tipo, const QString& texto, const QString& titulo) override;
    Respuesta preguntarReemplazo(QWidget* dueno, const QString& ruta, const QString& comparacion) override;
    std::optional<std::string> elegirCarpeta(QWidget* dueno, const std::string& carpetaInicial,
                                             bool permitirNuevaCarpeta) override;
    bool abrir(const QUrl& direccion) override;
    bool notificar(const QString& titulo, const QString& texto) override;
    ConfiguracionRegional regional() override;
    void ceder() override;

private:
    Respuesta mostrar(QWidget* dueno, TipoMensaje tipo, const QString& texto, const QString& titulo,
                      const std::function<void(QMessageBox&)>& preparar);

    // One browser for both fields, owned by the window that first asked.
    QPointer<DialogoCarpetas> FolderDialog1;
};
