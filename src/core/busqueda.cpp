#include "busqueda.h"

#include "recorrido.h"
#include "rutas.h"

std::int32_t archivosRevisados = 0;

namespace {

constexpr const char* motivoFechaFueraDeIntervalo = "La fecha del archivo está fuera del intervalo admitido";

// Which stamps a search lists: those from desde on when it is given, else
// those within dias of now.
struct Antiguedad {
    std::int64_t dias = 0;
    std::optional<Instante> desde;
};

// What one search keeps from file to file.
struct EstadoDeBusqueda {
    FechasDeArchivo fechas;
    // The folder noted last: its files come in runs, each noted once.
    std::optional<Identidad> anotada;
};

// Notes the identity of the row's folder for the copy.
void anotarCarpeta(const ContextoBusqueda& contexto, EstadoDeBusqueda& busqueda, const std::string& carpeta,
                   const Identidad& identidad)
{
    if (contexto.carpetasVistas == nullptr || busqueda.anotada == identidad)
        return;
    contexto.carpetasVistas->anotar(carpeta, identidad);
    busqueda.anotada = identidad;
}

// A row for the file when its chosen stamp is one the search lists.
void revisarArchivo(const ContextoBusqueda& contexto, const Antiguedad& antiguedad, EstadoDeBusqueda& busqueda,
                    const std::string& carpeta, const Identidad& identidadCarpeta, std::string_view nombre,
                    const EstadoEntrada* estado)
{
    ++archivosRevisados;
    // A file that could not be examined (a link that leads nowhere, or a
    // failure already reported) gives no row.
    if (!estado)
        return;
    try {
        const bool porCreacion = contexto.indiceTipoFecha() == indiceSoloCreados;
        const Instante sello = porCreacion ? estado->creado : estado->modificado;
        if (antiguedad.desde ? sello < *antiguedad.desde : diasEntre(contexto.ahora(), sello) > antiguedad.dias)
            return;
        std::string ruta = unirRuta(carpeta, nombre, estiloNativo);
        const auto modificado = busqueda.fechas(estado->modificado);
        const auto creado = busqueda.fechas(estado->creado);
        if (!modificado || !creado) {
            if (contexto.alNoPoderLeer)
                contexto.alNoPoderLeer(ruta, motivoFechaFueraDeIntervalo, false);
            return;
        }
        anotarCarpeta(contexto, busqueda, carpeta, identidadCarpeta);
        contexto.agregarFila(
            FilaResultado{std::move(ruta), estado->tamano, *modificado, *creado, estado->modificado, estado->creado});
    } catch (const std::exception&) {
        // One file's failure never ends the scan.
    }
}

} // namespace

std::int32_t contarArchivos(SistemaArchivos& sistema, const std::string& carpeta, std::optional<Identidad> excluida,
                            const std::function<void(std::int32_t cuenta)>& ceder, std::function<bool()> detener,
                            Exclusiones exclusiones)
{
    std::int32_t total = 0;
    recorrer(sistema, carpeta,
             {
                 .alArchivo = [&total](const std::string&, const Identidad&, std::string_view, const EstadoEntrada*) {
                     ++total;
                 },
                 .ceder = ceder ? std::function<void()>([&] { ceder(total); }) : std::function<void()>(),
                 .detener = std::move(detener),
                 .excluida = excluida,
                 .examinarArchivos = false,
                 .exclusiones = std::move(exclusiones),
             });
    return total;
}

namespace {

bool buscarCon(const ContextoBusqueda& contexto, const std::string& carpeta, const Antiguedad& antiguedad)
{
    EstadoDeBusqueda busqueda;
    return recorrer(contexto.sistema, carpeta,
                    {
                        .alArchivo =
                            [&contexto, &antiguedad, &busqueda](const std::string& carpeta, const Identidad& identidadCarpeta,
                                                         std::string_view nombre, const EstadoEntrada* estado) {
                                revisarArchivo(contexto, antiguedad, busqueda, carpeta, identidadCarpeta, nombre, estado);
                            },
                        .alNoPoderLeer = contexto.alNoPoderLeer,
                        .alExcluir = contexto.alExcluir,
                        .ceder = contexto.ceder,
                        .detener = contexto.detener,
                        .excluida = contexto.excluida,
                        .exclusiones = contexto.exclusiones,
                    });
}

} // namespace

bool buscarArchivos(const ContextoBusqueda& contexto, const std::string& carpeta, std::int64_t dias)
{
    return buscarCon(contexto, carpeta, {dias, std::nullopt});
}

bool buscarArchivosDesde(const ContextoBusqueda& contexto, const std::string& carpeta, Instante desde)
{
    return buscarCon(contexto, carpeta, {0, desde});
}
