#pragma once
// SIGINT, SIGTERM and SIGHUP while tarvelo-cli works: they stop the work
// cleanly instead of killing the program halfway through a file.
#include <atomic>
#include <csignal>
#include <iterator>

// The signal received, 0 while none.
// Atomic: the search and copy threads read it too.
extern std::atomic<int> senalRecibida;
// Readable once a signal came, so a wait for input can end on it.
int descriptorDeSenal();
// A child process's own descriptor of signals, apart from its parent's.
void avisoDeSenalPropio();

// While it lives, the three signals set senalRecibida, except those the
// program was started with ignored. A second signal ends the program at once
// (a temporary it leaves is removed by the next run).
class SenalesDeParada {
public:
    SenalesDeParada();
    ~SenalesDeParada();
    SenalesDeParada(const SenalesDeParada&) = delete;
    SenalesDeParada& operator=(const SenalesDeParada&) = delete;

private:
    static constexpr int senales_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction anteriores_[std::size(senales_)] {};
};
