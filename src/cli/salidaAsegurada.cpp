#include "salidaAsegurada.h"

#include "senales.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the work gets to end by itself after a stop signal.
constexpr std::chrono::milliseconds plazoTrasLaSenal(1500);

[[noreturn]] void terminarComo(int estado)
{
    std::fflush(nullptr);
    std::_Exit(WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado));
}

} // namespace

void trabajarConSalidaAsegurada(const std::function<Salida()>& trabajo)
{
    std::fflush(nullptr);
    const pid_t padre = getpid();
    const pid_t hijo = fork();
    // The child ends with this process, also when it is killed.
    if (hijo == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != padre))
        std::_Exit(codigoDeSalida(Salida::interrumpida));
    if (hijo == 0)
        avisoDeSenalPropio();
    if (hijo <= 0) {
        // The child, or no child could be made: the work here.
        const int codigo = codigoDeSalida(trabajo());
        std::fflush(nullptr);
        std::_Exit(codigo);
    }
    // Readable when the child ends.
    const int fin = static_cast<int>(syscall(SYS_pidfd_open, hijo, 0));
    std::optional<std::chrono::steady_clock::time_point> limite;
    for (int estado = 0;;) {
        if (waitpid(hijo, &estado, WNOHANG) == hijo)
            terminarComo(estado);
        if (!limite && senalRecibida != 0) {
            kill(hijo, senalRecibida);
            limite = std::chrono::steady_clock::now() + plazoTrasLaSenal;
        }
        int espera = fin < 0 ? 10 : -1;
        if (limite) {
            const auto falta =
                std::chrono::duration_cast<std::chrono::milliseconds>(*limite - std::chrono::steady_clock::now());
            if (falta.count() <= 0) {
                std::fputs("Copia cancelada: el destino no responde.\n", stderr);
                std::fflush(stderr);
                std::_Exit(codigoDeSalida(Salida::interrumpida));
            }
            espera = espera < 0 ? static_cast<int>(falta.count()) : std::min(espera, static_cast<int>(falta.count()));
        }
        // The signal's descriptor only until the signal came: it stays readable.
        pollfd esperas[2] = {{fin, POLLIN, 0}, {limite ? -1 : descriptorDeSenal(), POLLIN, 0}};
        poll(esperas, 2, espera);
    }
}
