#include "busqueda.h"

#include "rutas.h"
#include "tamano.h"
#include "textoFecha.h"

#include <algorithm>
#include <vector>

std::int32_t archivosRevisados = 0;

namespace {

// Identities of the folders from the root down to the one being listed; a
// link back to any of them is not followed again, so every walk ends.
using Camino = std::vector<Identidad>;

bool estaEnCamino(const Camino& camino, const Identidad& identidad)
{
    return std::find(camino.begin(), camino.end(), identidad) != camino.end();
}

bool esPuntoOPuntoPunto(std::string_view nombre)
{
    return nombre == "." || nombre == "..";
}

// Walks into a subfolder unless it is already on the path.
template <typename Recorrer>
void entrarEn(Listado& listado, const std::string& nombre, Camino& camino, Recorrer&& recorrer)
{
    const auto subcarpeta = listado.abrir(nombre);
    if (!subcarpeta || estaEnCamino(camino, subcarpeta->identidad()))
        return;
    camino.push_back(subcarpeta->identidad());
    recorrer(*subcarpeta);
    camino.pop_back();
}

// Whether an entry is a folder, links followed. The listing's own type
// answers for entries that are not links.
bool esCarpeta(Listado& listado, TipoListado tipo, const std::string& nombre)
{
    switch (tipo) {
    case TipoListado::carpeta: return true;
    case TipoListado::archivoComun:
    case TipoListado::otro: return false;
    default: {
        const auto estado = listado.examinar(nombre);
        return estado && estado->esCarpeta;
    }
    }
}

std::int32_t contarEn(Listado& listado, Camino& camino)
{
    std::int32_t total = 0;
    EntradaListado entrada;
    while (listado.siguiente(entrada)) {
        if (esPuntoOPuntoPunto(entrada.nombre))
            continue;
        const std::string nombre(entrada.nombre);
        if (esCarpeta(listado, entrada.tipo, nombre))
            entrarEn(listado, nombre, camino, [&](Listado& subcarpeta) { total += contarEn(subcarpeta, camino); });
        else
            ++total;
    }
    return total;
}

class Buscador {
public:
    Buscador(const ContextoBusqueda& contexto, std::int64_t dias, Identidad raiz)
        : contexto_(contexto), dias_(dias), camino_{raiz}
    {
    }

    void buscarEn(Listado& listado, const std::string& carpeta)
    {
        EntradaListado entrada;
        while (listado.siguiente(entrada)) {
            if (!esPuntoOPuntoPunto(entrada.nombre)) {
                const std::string nombre(entrada.nombre);
                // A folder that is no link needs no examination: its
                // identity comes from the opened listing.
                if (entrada.tipo == TipoListado::carpeta) {
                    entrarEnSubcarpeta(listado, carpeta, nombre);
                } else {
                    const auto estado = listado.examinar(nombre);
                    if (estado && estado->esCarpeta)
                        entrarEnSubcarpeta(listado, carpeta, nombre);
                    else
                        revisarArchivo(estado, carpeta, nombre);
                }
            }
            contexto_.ceder();
        }
    }

private:
    void entrarEnSubcarpeta(Listado& listado, const std::string& carpeta, const std::string& nombre)
    {
        entrarEn(listado, nombre, camino_,
                 [&](Listado& subcarpeta) { buscarEn(subcarpeta, unirRuta(carpeta, nombre, estiloNativo)); });
    }

    void revisarArchivo(const std::optional<EstadoEntrada>& estado, const std::string& carpeta, const std::string& nombre)
    {
        ++archivosRevisados;
        // A file that cannot be examined (a link that leads nowhere) or
        // whose stamps have no valid date is passed over.
        if (!estado)
            return;
        try {
            const bool porCreacion = contexto_.indiceTipoFecha() == indiceSoloCreados;
            const Instante sello = porCreacion ? estado->creado : estado->modificado;
            if (diasEntre(contexto_.ahora(), sello) > dias_)
                return;
            const auto modificado = fechaArchivo(estado->modificado);
            const auto creado = fechaArchivo(estado->creado);
            if (!modificado || !creado)
                return;
            contexto_.agregarFila(FilaResultado{
                unirRuta(carpeta, nombre, estiloNativo),
                formatearTamano(estado->tamano, contexto_.regional.separadorDecimal),
                textoFechaHora(*modificado, contexto_.regional),
                textoFechaHora(*creado, contexto_.regional),
                std::to_string(estado->tamano),
            });
        } catch (const std::exception&) {
            // One file's failure never ends the scan.
        }
    }

    const ContextoBusqueda& contexto_;
    std::int64_t dias_;
    Camino camino_;
};

} // namespace

std::int32_t contarArchivos(SistemaArchivos& sistema, const std::string& carpeta)
{
    const auto listado = sistema.listar(carpeta);
    if (!listado)
        return 0;
    Camino camino{listado->identidad()};
    return contarEn(*listado, camino);
}

bool buscarArchivos(const ContextoBusqueda& contexto, const std::string& carpeta, std::int64_t dias)
{
    const auto listado = contexto.sistema.listar(carpeta);
    if (!listado)
        return false;
    Buscador buscador(contexto, dias, listado->identidad());
    buscador.buscarEn(*listado, carpeta);
    return true;
}
