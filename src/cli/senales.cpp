#include "senales.h"

#include <fcntl.h>
#include <unistd.h>

std::atomic<int> senalRecibida = 0;
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

namespace {

// The signal handler writes a byte here, so a wait for the user's answer
// ends even when the signal comes just before the wait begins.
int avisoDeSenal[2] = {-1, -1};

void alRecibirSenal(int senal)
{
    senalRecibida = senal;
    [[maybe_unused]] const ssize_t escritos = write(avisoDeSenal[1], "", 1);
}

} // namespace

int descriptorDeSenal()
{
    return avisoDeSenal[0];
}

void avisoDeSenalPropio()
{
    int nuevo[2] = {-1, -1};
    if (pipe2(nuevo, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const int viejos[2] = {avisoDeSenal[0], avisoDeSenal[1]};
    avisoDeSenal[1] = nuevo[1];
    avisoDeSenal[0] = nuevo[0];
    close(viejos[0]);
    close(viejos[1]);
}

SenalesDeParada::SenalesDeParada()
{
    if (pipe2(avisoDeSenal, O_CLOEXEC | O_NONBLOCK) != 0)
        avisoDeSenal[0] = avisoDeSenal[1] = -1;
    struct sigaction accion {};
    accion.sa_handler = alRecibirSenal;
    // Interrupted writes go on, so no row is torn; waits for input use poll,
    // which returns on a signal all the same.
    accion.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&accion.sa_mask);
    for (std::size_t i = 0; i < std::size(senales_); ++i) {
        // A signal ignored when the program started (nohup, a background
        // job of a shell) stays ignored.
        sigaction(senales_[i], nullptr, &anteriores_[i]);
        if (anteriores_[i].sa_handler != SIG_IGN)
            sigaction(senales_[i], &accion, nullptr);
    }
}

SenalesDeParada::~SenalesDeParada()
{
    for (std::size_t i = 0; i < std::size(senales_); ++i)
        sigaction(senales_[i], &anteriores_[i], nullptr);
    close(avisoDeSenal[0]);
    close(avisoDeSenal[1]);
}
