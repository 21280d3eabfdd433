#include "cederAtendiendoAlBus.h"

#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QEvent>

namespace {
using Reloj = std::chrono::steady_clock;
// The next question of a reader comes within a millisecond of the reply;
// longer silence means it has what it wanted.
constexpr auto silencioDelLector = std::chrono::milliseconds(3);
// The longest a yield answers questions before the task goes on: a reader
// that never stops asking slows the task, it does not stop it.
constexpr auto atencionMaxima = std::chrono::milliseconds(20);
} // namespace

CederAtendiendoAlBus::CederAtendiendoAlBus()
{
    despertador_.setSingleShot(true);
    despertador_.setTimerType(Qt::PreciseTimer);
    despertador_.setInterval(std::chrono::milliseconds(1));
    QCoreApplication::instance()->installEventFilter(this);
}

bool CederAtendiendoAlBus::eventFilter(QObject* destino, QEvent* evento)
{
    // A call on the bus reaches the object that answers it as a posted call.
    if (evento->type() == QEvent::MetaCall && destino->inherits("QDBusVirtualObject"))
        ++llamadas_;
    return false;
}

void CederAtendiendoAlBus::operator()()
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
