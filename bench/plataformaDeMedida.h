#pragma once
// Platform services for the benchmarks: every question answered yes, no
// folder browser, the window's own yields to the event loop, and the window's settings
// kept in a folder of the run (the user's own are neither read nor written).
#include "cederAtendiendoAlBus.h"
#include "plataforma.h"
#include "regionales.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

class PlataformaDeMedida final : public ServiciosPlataforma {
public:
    PlataformaDeMedida() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes_.path()); }

    Respuesta mensaje(QWidget*, TipoMensaje, const QString&, const QString&) override { return Respuesta::si; }
    std::optional<std::string> elegirCarpeta(QWidget*, const std::string&, bool) override { return std::nullopt; }
    bool abrir(const QUrl&) override { return true; }
    bool notificar(const QString&, const QString&) override { return false; }
    ConfiguracionRegional regional() override { return regionalEspanolArgentina(); }
    void ceder() override { cederAtendiendoAlBus(); }

private:
    QTemporaryDir ajustes_;
};
