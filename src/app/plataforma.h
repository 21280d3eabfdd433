#pragma once
// The seams between the windows and the outside world. The program uses the
// Qt implementation; tests give the windows a scripted fake.
#include "configuracionRegional.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <string>

class QWidget;

enum class TipoMensaje {
    pregunta,    // question icon, "Sí" and "No"
    informacion, // information icon, "Aceptar"
    advertencia, // warning icon, "Aceptar"
    simple,      // no icon, one "OK" button
    error,       // stop icon, "Aceptar"
    // question icon, "Sí", "No", "Sí a todo", "No a todo", "Cancelar" (also Esc)
    preguntaReemplazo,
};

enum class Respuesta { si, no, aceptar, siATodo, noATodo, cancelar };

class ServiciosPlataforma {
public:
    virtual ~ServiciosPlataforma() = default;

    virtual Respuesta mensaje(QWidget* dueno, TipoMensaje tipo, const QString& texto,
                              const QString& titulo = QStringLiteral("Tarvelo")) = 0;

    // The replace question about an existing file at ruta, with the
    // comparison of both files on a second line; by default a message of
    // the kind preguntaReemplazo with the whole text.
    virtual Respuesta preguntarReemplazo(QWidget* dueno, const QString& ruta, const QString& comparacion);

    // The folder browser: the chosen folder's path (bytes), or nothing when
    // the user cancels.
    virtual std::optional<std::string> elegirCarpeta(QWidget* dueno, const std::string& carpetaInicial,
                                                     bool permitirNuevaCarpeta) = 0;

    // The shell's "open": a file or folder in its program, a web or mail
    // address. False when the desktop has no program to open it with.
    virtual bool abrir(const QUrl& direccion) = 0;

    // A desktop notification (title and text) for a user who is looking
    // elsewhere. False where the desktop has no notification service.
    virtual bool notificar(const QString& titulo, const QString& texto) = 0;

    virtual ConfiguracionRegional regional() = 0;

    // Lets the window system process what is pending.
    virtual void ceder() = 0;
};

// "El archivo de destino RUTA ya existe. ¿Desea remplazarlo?"
QString textoPreguntaReemplazo(const QString& ruta);

// The file URL of a path, built from its bytes so that a name that is not
// valid UTF-8 still names exactly that file. A relative path is taken from
// the current folder.
QUrl urlDeRuta(const std::string& ruta);

// A path as the windows show it: decoded as UTF-8, bytes that are not with
// replacement characters.
QString textoDeRuta(const std::string& ruta);

// The path bytes of a local file URL.
std::string rutaDeUrl(const QUrl& url);
