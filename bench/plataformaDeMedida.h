#pragma once
// Platform services for the benchmarks: every question answered yes, no
// folder browser, real yields to the event loop.
#include "plataforma.h"
#include "regionales.h"

#include <QCoreApplication>

class PlataformaDeMedida final : public ServiciosPlataforma {
public:
    Respuesta mensaje(QWidget*, TipoMensaje, const QString&, const QString&) override { return Respuesta::si; }
    std::optional<std::string> elegirCarpeta(QWidget*, const std::string&, bool) override { return std::nullopt; }
    bool abrir(const QUrl&) override { return true; }
    ConfiguracionRegional regional() override { return regionalEspanolArgentina(); }
    void ceder() override { QCoreApplication::processEvents(); }
};
