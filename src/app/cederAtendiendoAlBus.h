#pragma once
// The window's yield during a long task, at the pace of a screen reader.
// A reader asks over the accessibility bus one question at a time, each
// after the reply to the one before, and one look at the window takes
// dozens of questions; a yield that only processes what is pending answers
// one of them, so each question would wait for the next yield. When a
// yield has answered a call from the bus, the loop stays open for the next
// question while they keep coming, for a bounded time.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>

class CederAtendiendoAlBus final : public QObject {
public:
    // Installs itself on the application, which must exist.
    CederAtendiendoAlBus();

    void operator()();

private:
    bool eventFilter(QObject* destino, QEvent* evento) override;

    // Calls to this program's objects on the bus, answered so far.
    std::uint64_t llamadas_ = 0;
    // Wakes a wait for the next question when none comes.
    QTimer despertador_;
};
