#include "copiaCli.h"

#include "avanceCopia.h"
#include "busquedaCli.h"
#include "colaDeRutas.h"
#include "copia.h"
#include "mensajes.h"
#include "resumen.h"
#include "senales.h"
#include "rutas.h"
#include "tamano.h"

#include <cstdio>
#include <optional>
#include <string>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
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

// One line on the terminal that is rewritten in place: the file, the bytes
// done of the total, the speed and the time left.
class LineaDeProgreso {
public:
    LineaDeProgreso(std::vector<std::int64_t> tamanos, const ConfiguracionRegional& regional)
        : activa_(isatty(STDERR_FILENO) != 0), archivos_(tamanos.size()),
          avance_(std::move(tamanos), [] { return std::chrono::steady_clock::now(); }), regional_(regional)
    {
    }

    void archivo(std::size_t indice, const std::string& ruta)
    {
        indice_ = indice;
        ruta_ = textoVisible(ruta);
        avance_.archivo(indice);
        mostrar();
    }

    void avance(std::int64_t copiados)
    {
        avance_.avance(copiados);
        mostrar();
    }

    void terminar()
    {
        if (activa_)
            std::fputs("\r\033[K", stderr);
    }

private:
    // At most ten times a second, and never wider than the terminal: a
    // line that wraps could not be rewritten in place.
    void mostrar()
    {
        const auto ahora = std::chrono::steady_clock::now();
        if (!activa_ || ahora - ultima_ < std::chrono::milliseconds(100))
            return;
        ultima_ = ahora;
        const std::string cabeza = std::to_string(indice_ + 1) + " de " + std::to_string(archivos_) + " · "
                                   + avance_.texto(regional_.separadorDecimal) + "  ";
        winsize tamano {};
        const std::size_t ancho = ioctl(STDERR_FILENO, TIOCGWINSZ, &tamano) == 0 && tamano.ws_col > 0 ? tamano.ws_col : 80;
        std::fprintf(stderr, "\r\033[K%s%s", cabeza.c_str(), finalQueCabe(ruta_, ancho - 1, cabeza).c_str());
        std::fflush(stderr);
    }

    // The end of the path that fits after the head, "..." in front of it.
    static std::string finalQueCabe(const std::string& ruta, std::size_t ancho, const std::string& cabeza)
    {
        const std::size_t usado = columnas(cabeza);
        if (usado + columnas(ruta) <= ancho)
            return ruta;
        if (usado + 3 >= ancho)
            return {};
        std::size_t inicio = ruta.size();
        for (std::size_t libres = ancho - usado - 3; inicio > 0 && libres > 0; --libres) {
            --inicio;
            while (inicio > 0 && (static_cast<unsigned char>(ruta[inicio]) & 0xc0) == 0x80)
                --inicio; // back to the first byte of the character
        }
        return "..." + ruta.substr(inicio);
    }

    // Characters of a UTF-8 text, as a stand-in for the columns it takes.
    static std::size_t columnas(const std::string& texto)
    {
        return static_cast<std::size_t>(std::count_if(
            texto.begin(), texto.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
    }

    bool activa_;
    std::size_t archivos_;
    AvanceCopia avance_;
    const ConfiguracionRegional& regional_;
    std::size_t indice_ = 0;
    std::string ruta_;
    std::chrono::steady_clock::time_point ultima_{};
};

void escribirResumen(const ResumenCopia& resumen, std::size_t total, const ConfiguracionRegional& regional)
{
    std::fprintf(stderr, "%s\n", textoResumen(resumen, total, regional.separadorDecimal).c_str());
    for (const std::string& nota : notasDeCopia(resumen))
        std::fprintf(stderr, "%s\n", nota.c_str());
    for (const FalloCopia& fallo : resumen.fallos)
        std::fprintf(stderr, "%s: %s\n", textoVisible(fallo.ruta).c_str(), motivoDe(fallo.error).c_str());
}

// The answer every replace question gets when none is asked.
Reemplazo respuestaFija(OpcionesCli::Reemplazo reemplazo)
{
    return reemplazo == OpcionesCli::Reemplazo::siempre ? Reemplazo::siATodo : Reemplazo::noATodo;
}

// The end of a copy on standard error, and how the run ends.
Salida terminarCopia(ResumenCopia resumen, std::size_t total, std::size_t noLeidos, const OpcionesCli& opciones,
                     const ConfiguracionRegional& regional)
{
    if (resumen.falloDestino) {
        avisar("no se pudo crear ni abrir la carpeta de destino " + textoVisible(opciones.destino) + ": "
               + motivoDe(*resumen.falloDestino));
        return Salida::conFallos;
    }
    // A signal also ends the scan that was still finding files to copy.
    resumen.detenida = resumen.detenida || senalRecibida != 0;
    escribirResumen(resumen, total, regional);
    // Cancelled at the question: not everything was copied.
    return salidaDe(!resumen.fallos.empty() || noLeidos > 0 || resumen.detenida);
}

// Where nobody watches (no progress line, no question) the copy starts with
// the first file found, while the scan goes on beside it on its own thread,
// and copies a file per processor at once.
Salida copiarMientrasSeBusca(const OpcionesCli& opciones, const ConfiguracionRegional& regional,
                          std::optional<Identidad> excluida, OpcionesCli::Reemplazo reemplazo)
{
    ColaDeRutas cola;
    std::size_t noLeidos = 0;
    std::jthread busqueda([&] {
        noLeidos = buscarFilas(
            opciones, regional, [&cola](FilaResultado&& fila) { cola.poner(std::move(fila.ruta)); }, excluida, false,
            [&cola] { return cola.abandonada(); });
        cola.terminar();
    });
    if (!cola.hayAlguna()) {
        busqueda.join();
        if (senalRecibida != 0)
            return terminarCopia({}, 0, noLeidos, opciones, regional);
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return salidaDe(noLeidos > 0);
    }
    AvisosCopia avisos;
    avisos.reemplazar = [reemplazo](const ArchivoExistente&) { return respuestaFija(reemplazo); };
    avisos.progreso = [](std::int64_t, std::int64_t) {};
    avisos.detener = [] { return senalRecibida != 0; };
    const ResumenCopia resumen =
        copiarEnParalelo([&cola](std::string& ruta) { return cola.tomar(ruta); }, std::thread::hardware_concurrency(),
                         opciones.origen, opciones.destino, avisos);
    // A copy that ended early (the destination could not be made) stops
    // the scan too.
    cola.abandonar();
    busqueda.join();
    // The files of a destination made inside the source meanwhile are found
    // by the scan too, and left out of the copy and its total.
    return terminarCopia(resumen, cola.puestas() - resumen.filasDelDestino, noLeidos, opciones, regional);
}

} // namespace

Salida copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    const SenalesDeParada senales;
    // An existing destination inside the source is left out of the scan.
    const auto destinoExistente = sistemaArchivosPosix().examinar(opciones.destino);
    const auto excluida = destinoExistente ? std::optional(destinoExistente->identidad) : std::nullopt;
    // The question is asked only where someone can see and answer it.
    const bool hayTerminal = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
    const OpcionesCli::Reemplazo reemplazo = opciones.reemplazo.value_or(
        hayTerminal ? OpcionesCli::Reemplazo::preguntar : OpcionesCli::Reemplazo::nunca);
    if (isatty(STDERR_FILENO) == 0 && reemplazo != OpcionesCli::Reemplazo::preguntar)
        return copiarMientrasSeBusca(opciones, regional, excluida, reemplazo);

    // At a terminal the whole list comes first: the progress line tells the
    // bytes left of all files.
    std::vector<std::string> rutas;
    std::vector<std::int64_t> tamanos;
    const std::size_t noLeidos = buscarFilas(
        opciones, regional,
        [&](FilaResultado&& fila) {
            tamanos.push_back(bytesDe(fila));
            rutas.push_back(std::move(fila.ruta));
        },
        excluida, false);
    if (senalRecibida != 0)
        return terminarCopia({}, rutas.size(), noLeidos, opciones, regional);
    if (rutas.empty()) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return salidaDe(noLeidos > 0);
    }

    LineaDeProgreso linea(std::move(tamanos), regional);
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { linea.archivo(indice, ruta); };
    avisos.reemplazar = [&](const ArchivoExistente& existente) {
        if (reemplazo != OpcionesCli::Reemplazo::preguntar)
            return respuestaFija(reemplazo);
        linea.terminar();
        return preguntarReemplazo(existente, regional);
    };
    avisos.saltarAlDia = reemplazo == OpcionesCli::Reemplazo::preguntar;
    avisos.progreso = [&](std::int64_t, std::int64_t copiados) { linea.avance(copiados); };
    avisos.detener = [] { return senalRecibida != 0; };
    const ResumenCopia resumen = copiarArchivos(rutas, opciones.origen, opciones.destino, avisos);
    linea.terminar();
    return terminarCopia(resumen, rutas.size(), noLeidos, opciones, regional);
}
