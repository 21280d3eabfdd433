#pragma once
// Yields to the window system at most once per interval: a yield costs far
// more than one directory entry, and a short interval keeps the window live.
#include <chrono>
#include <functional>

class CederConLimite {
public:
    using Reloj = std::chrono::steady_clock;

    explicit CederConLimite(std::function<void()> ceder,
                            Reloj::duration intervalo = std::chrono::milliseconds(2));

    // Called after every entry; yields when the interval has passed.
    void operator()();

    // The longest time between two yields so far (for measuring).
    Reloj::duration mayorEspera() const { return mayorEspera_; }

private:
    std::function<void()> ceder_;
    Reloj::duration intervalo_;
    Reloj::time_point ultima_;
    Reloj::duration mayorEspera_{};
};
