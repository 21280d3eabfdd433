#include "copiaCli.h"

#include "arbolDestino.h"
#include "busquedaCli.h"
#include "copia.h"
#include "mensajes.h"
#include "resumen.h"
#include "rutas.h"
#include "tamano.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t senalRecibida = 0;
// The signal handler writes a byte here, so a wait for the user's answer
// ends even when the signal comes just before the wait begins.
int avisoDeSenal[2] = {-1, -1};

void alRecibirSenal(int senal)
{
    senalRecibida = senal;
    [[maybe_unused]] const ssize_t escritos = write(avisoDeSenal[1], "", 1);
}

// While the copy runs, SIGINT, SIGTERM and SIGHUP stop it cleanly: the file
// in progress is abandoned and the summary written. A second signal ends the
// program at once (its temporary is removed by the next run).
class SenalesDeParada {
public:
    SenalesDeParada()
    {
        if (pipe2(avisoDeSenal, O_CLOEXEC | O_NONBLOCK) != 0)
            avisoDeSenal[0] = avisoDeSenal[1] = -1;
        struct sigaction accion {};
        accion.sa_handler = alRecibirSenal;
        accion.sa_flags = SA_RESETHAND; // no SA_RESTART: a waiting read returns at once
        sigemptyset(&accion.sa_mask);
        for (std::size_t i = 0; i < std::size(senales_); ++i)
            sigaction(senales_[i], &accion, &anteriores_[i]);
    }
    ~SenalesDeParada()
    {
        for (std::size_t i = 0; i < std::size(senales_); ++i)
            sigaction(senales_[i], &anteriores_[i], nullptr);
        close(avisoDeSenal[0]);
        close(avisoDeSenal[1]);
    }
    SenalesDeParada(const SenalesDeParada&) = delete;
    SenalesDeParada& operator=(const SenalesDeParada&) = delete;

private:
    static constexpr int senales_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction anteriores_[std::size(senales_)] {};
};

// One line typed on standard input; nothing at its end or when a signal
// stops the copy meanwhile.
std::optional<std::string> leerRespuesta()
{
    std::string respuesta;
    while (senalRecibida == 0) {
        pollfd esperas[2] = {{STDIN_FILENO, POLLIN, 0}, {avisoDeSenal[0], POLLIN, 0}};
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

bool preguntarReemplazo(const std::string& destino)
{
    std::fprintf(stderr, "El archivo de destino %s ya existe. ¿Desea remplazarlo? [s/N] ", textoVisible(destino).c_str());
    std::fflush(stderr);
    const std::optional<std::string> respuesta = leerRespuesta();
    return respuesta == "s" || respuesta == "S" || respuesta == "si" || respuesta == "sí" || respuesta == "Sí";
}

// One line on the terminal that is rewritten in place.
class LineaDeProgreso {
public:
    explicit LineaDeProgreso(std::size_t archivos, std::int64_t bytes)
        : activa_(isatty(STDERR_FILENO) != 0), archivos_(archivos), bytesTotales_(bytes)
    {
    }

    void archivo(std::size_t indice, const std::string& ruta)
    {
        indice_ = indice;
        ruta_ = textoVisible(ruta);
        bytesAntes_ += bytesDelActual_;
        bytesDelActual_ = 0;
        mostrar();
    }

    void avance(std::int64_t copiados)
    {
        bytesDelActual_ = copiados;
        mostrar();
    }

    void terminar()
    {
        if (activa_)
            std::fputs("\r\033[K", stderr);
    }

private:
    void mostrar() const
    {
        if (!activa_)
            return;
        const std::int64_t hechos = bytesAntes_ + bytesDelActual_;
        const int porcentaje = bytesTotales_ > 0 ? static_cast<int>(hechos * 100 / bytesTotales_) : 100;
        std::fprintf(stderr, "\r\033[K%zu de %zu  %3d%%  %s", indice_ + 1, archivos_, porcentaje, ruta_.c_str());
        std::fflush(stderr);
    }

    bool activa_;
    std::size_t archivos_;
    std::int64_t bytesTotales_;
    std::size_t indice_ = 0;
    std::string ruta_;
    std::int64_t bytesAntes_ = 0;
    std::int64_t bytesDelActual_ = 0;
};

void escribirResumen(const ResumenCopia& resumen, std::size_t total, const ConfiguracionRegional& regional)
{
    if (resumen.detenida)
        std::fputs("Copia interrumpida.\n", stderr);
    std::fprintf(stderr, "Copiados %zu de %zu archivos (Tamaño total %s).\n", resumen.copiados, total,
                 formatearTamano(resumen.bytesCopiados, regional.separadorDecimal).c_str());
    if (resumen.omitidos > 0)
        std::fprintf(stderr, "Omitidos %zu archivos existentes.\n", resumen.omitidos);
    for (const std::string& nota : notasDeCopia(resumen))
        std::fprintf(stderr, "%s\n", nota.c_str());
    for (const FalloCopia& fallo : resumen.fallos)
        std::fprintf(stderr, "%s: %s\n", textoVisible(fallo.ruta).c_str(), fallo.motivo.c_str());
}

} // namespace

int copiarDesdeLaLinea(const OpcionesCli& opciones, const ConfiguracionRegional& regional)
{
    std::vector<std::string> rutas;
    std::int64_t bytes = 0;
    const std::size_t noLeidos = buscarFilas(
        opciones, regional,
        [&](FilaResultado&& fila) {
            bytes += bytesDe(fila);
            rutas.push_back(std::move(fila.ruta));
        },
        identidadDeRuta(opciones.destino));
    if (rutas.empty()) {
        std::fprintf(stderr, "%s\n", mensajeSinResultados);
        return noLeidos > 0 ? 1 : 0;
    }

    const OpcionesCli::Reemplazo reemplazo = opciones.reemplazo.value_or(
        isatty(STDIN_FILENO) != 0 ? OpcionesCli::Reemplazo::preguntar : OpcionesCli::Reemplazo::nunca);
    LineaDeProgreso linea(rutas.size(), bytes);
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) { linea.archivo(indice, ruta); };
    avisos.reemplazar = [&](const std::string& destino) {
        switch (reemplazo) {
        case OpcionesCli::Reemplazo::siempre: return true;
        case OpcionesCli::Reemplazo::nunca: return false;
        case OpcionesCli::Reemplazo::preguntar: linea.terminar(); return preguntarReemplazo(destino);
        }
        return false;
    };
    avisos.progreso = [&](std::int64_t, std::int64_t copiados) { linea.avance(copiados); };
    avisos.detener = [] { return senalRecibida != 0; };
    ResumenCopia resumen;
    {
        const SenalesDeParada senales;
        resumen = copiarArchivos(rutas, opciones.origen, opciones.destino, avisos);
    }
    linea.terminar();

    if (!resumen.falloDestino.empty()) {
        avisar("no se pudo crear ni abrir la carpeta de destino " + textoVisible(opciones.destino) + ": "
               + resumen.falloDestino);
        return 1;
    }
    escribirResumen(resumen, rutas.size(), regional);
    if (senalRecibida != 0)
        return 128 + senalRecibida;
    return resumen.fallos.empty() && noLeidos == 0 ? 0 : 1;
}
