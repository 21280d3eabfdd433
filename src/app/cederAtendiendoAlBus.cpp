#include "cederAtendiendoAlBus.h"

#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>

namespace {
using Reloj = std::chrono::steady_clock;
// A reader's next question comes within a millisecond or two of the reply
// (more on a busy machine); longer silence means it has what it wanted.
constexpr auto silencioDelLector = std::chrono::milliseconds(5);
// The longest a yield answers questions before the task goes on: one look
// of a reader at the window (some fifty questions) fits; a reader that never
// stops asking slows the task, it does not stop it.
constexpr auto atencionMaxima = std::chrono::milliseconds(50);

class AtencionAlBus final : public QObject {
public:
    explicit AtencionAlBus(QCoreApplication* aplicacion) : QObject(aplicacion)
    {
        despertador_.setSingleShot(true);
        despertador_.setTimerType(Qt::PreciseTimer);
        despertador_.setInterval(std::chrono::milliseconds(1));
        aplicacion->installEventFilter(this);
    }

    void ceder()
    {
        const std::uint64_t antes = llamadas_;
        QCoreApplication::processEvents();
        if (llamadas_ == antes)
            return;
        const Reloj::time_point inicio = Reloj::now();
        Reloj::time_point ultimaLlamada = inicio;
        for (Reloj::time_point ahora = inicio;
             ahora - ultimaLlamada < silencioDelLector && ahora - inicio < atencionMaxima; ahora = Reloj::now()) {
            const std::uint64_t hasta = llamadas_;
            despertador_.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (llamadas_ != hasta)
                ultimaLlamada = Reloj::now();
        }
        despertador_.stop();
    }

private:
    bool eventFilter(QObject* destino, QEvent* evento) override
    {
        // A call on the bus reaches the object that answers it as a posted call.
        if (evento->type() == QEvent::MetaCall && destino->inherits("QDBusVirtualObject"))
            ++llamadas_;
        return false;
    }

    // Calls to this program's objects on the bus, answered so far.
    std::uint64_t llamadas_ = 0;
    // Wakes a wait for the next question when none comes.
    QTimer despertador_;
};
} // namespace

void cederAtendiendoAlBus()
{
    // One for the application, made at its first yield and gone with it.
    static QPointer<AtencionAlBus> atencion;
    if (!atencion)
        atencion = new AtencionAlBus(QCoreApplication::instance());
    atencion->ceder();
}
