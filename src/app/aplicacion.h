#pragma once
// The application object: catches an error that escapes an event handler and
// shows it in the error box, so the window stays open and usable.
#include <QApplication>
#include <QTranslator>

#include <string>

class ServiciosPlataforma;

class AplicacionTarvelo final : public QApplication {
public:
    AplicacionTarvelo(int& argc, char** argv, ServiciosPlataforma& plataforma);

    bool notify(QObject* receptor, QEvent* evento) override;

private:
    ServiciosPlataforma& plataforma_;
    QTranslator traduccionQt_;
};

// The error's text as the error box shows it: a full stop is added when the
// last character sorts after the full stop.
std::string textoDeError(std::string texto);
