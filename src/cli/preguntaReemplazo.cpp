#include "preguntaReemplazo.h"

#include "mensajes.h"
#include "senales.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// One line typed on standard input; nothing at its end or when a signal
// stops the copy meanwhile.
std::optional<std::string> leerRespuesta()
{
    std::string respuesta;
    while (senalRecibida == 0) {
        pollfd esperas[2] = {{STDIN_FILENO, POLLIN, 0}, {descriptorDeSenal(), POLLIN, 0}};
        if (poll(esperas, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (esperas[1].revents != 0)
            return std::nullopt;
        char letra = 0;
        const ssize_t leidos = read(STDIN_FILENO, &letra, 1);
        if (leidos < 0 && errno == EINTR)
            continue;
        if (leidos <= 0)
            return std::nullopt;
        if (letra == '\n')
            return respuesta;
        respuesta += letra;
    }
    return std::nullopt;
}

} // namespace

// The replace question at the terminal; anything but the five letters asks
// again, the end of input keeps this file and every later one.
Reemplazo preguntarReemplazo(const ArchivoExistente& existente, const ConfiguracionRegional& regional)
{
    for (;;) {
        std::fprintf(stderr,
                     "El archivo de destino %s ya existe. ¿Desea remplazarlo?\n%s\n"
                     "[s] sí, [n] no, [t] sí a todo, [i] no a todo (ninguno), [c] cancelar: ",
                     textoVisible(existente.destino).c_str(), textoComparacion(existente, regional).c_str());
        std::fflush(stderr);
        const std::optional<std::string> respuesta = leerRespuesta();
        if (!respuesta)
            return senalRecibida != 0 ? Reemplazo::cancelar : Reemplazo::noATodo;
        if (*respuesta == "s" || *respuesta == "S")
            return Reemplazo::si;
        if (*respuesta == "n" || *respuesta == "N")
            return Reemplazo::no;
        if (*respuesta == "t" || *respuesta == "T")
            return Reemplazo::siATodo;
        if (*respuesta == "i" || *respuesta == "I")
            return Reemplazo::noATodo;
        if (*respuesta == "c" || *respuesta == "C")
            return Reemplazo::cancelar;
    }
}
