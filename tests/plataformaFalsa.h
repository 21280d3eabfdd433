/*
 * Implements the platform services for tests with scripted answers. Questions and folder requests
 * take their replies from the front of the respuestas and carpetas queues. Every message, folder
 * request, opened address and notification is appended to a public vector, and each yield is
 * counted, so a test can inspect them afterwards. A test fills the queues before it triggers the
 * code under test; an empty queue records a gtest failure and returns "no" or a cancel rather than
 * blocking. Optional callbacks let a test act when a message is shown, an address is opened or the
 * program yields.
 */
#pragma once
// Scripted platform services for the UI tests: answers questions and folder
// choices from queues and records what the windows showed and opened.
#include "plataforma.h"
#include "regionales.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

struct MensajeMostrado {
    TipoMensaje tipo;
    QString texto;
    QString titulo;
};

struct CarpetaPedida {
    std::string inicial;
    bool permitirNuevaCarpeta;
};

class PlataformaFalsa final : public ServiciosPlataforma {
public:
    Respuesta mensaje(QWidget*, TipoMensaje tipo, const QString& texto, const QString& titulo) override
    {
        // The message is stored before the callback runs, so alMostrar receives the entry already
        // at the back of mensajes.
        mensajes.push_back({tipo, texto, titulo});
        if (alMostrar)
            alMostrar(mensajes.back());
        // Only the two question kinds use up a scripted answer; every other kind returns aceptar
        // and leaves respuestas untouched.
        if (tipo != TipoMensaje::pregunta && tipo != TipoMensaje::preguntaReemplazo)
            return Respuesta::aceptar;
        if (respuestas.empty()) {
            ADD_FAILURE() << "pregunta sin respuesta preparada: " << texto.toStdString();
            return Respuesta::no;
        }
        const Respuesta respuesta = respuestas.front();
        respuestas.pop_front();
        return respuesta;
    }

    std::optional<std::string> elegirCarpeta(QWidget*, const std::string& inicial, bool permitirNueva) override
    {
        // The request is logged even when no reply is queued, so a test can still check the
        // starting folder and whether a new folder was allowed.
        carpetasPedidas.push_back({inicial, permitirNueva});
        if (carpetas.empty()) {
            ADD_FAILURE() << "carpeta pedida sin respuesta preparada";
            return std::nullopt;
        }
        const auto carpeta = carpetas.front();
        carpetas.pop_front();
        return carpeta;
    }

    bool abrir(const QUrl& direccion) override
    {
        abiertos.push_back(direccion);
        if (alAbrir)
            alAbrir(direccion);
        return sePuedeAbrir;
    }

    bool notificar(const QString& titulo, const QString& texto) override
    {
        // Notifications go to their own list, always typed as informacion, and always report
        // success.
        notificaciones.push_back({TipoMensaje::informacion, texto, titulo});
        return true;
    }

    ConfiguracionRegional regional() override { return configuracion; }

    void ceder() override
    {
        ++cesiones;
        if (alCeder)
            alCeder();
    }

    std::deque<Respuesta> respuestas;
    std::deque<std::optional<std::string>> carpetas; // nothing = the user cancels
    std::vector<MensajeMostrado> mensajes;
    std::vector<CarpetaPedida> carpetasPedidas;
    std::vector<QUrl> abiertos;
    std::vector<MensajeMostrado> notificaciones;
    std::function<void(const QUrl&)> alAbrir;
    std::function<void(const MensajeMostrado&)> alMostrar;
    bool sePuedeAbrir = true; // false: the desktop has no opener
    std::function<void()> alCeder;
    int cesiones = 0;
    ConfiguracionRegional configuracion = regionalEspanolArgentina();
};

// The one instance the test application shows its error box through.
PlataformaFalsa& plataformaDePrueba();
