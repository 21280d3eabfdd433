#include "recorrido.h"

#include "motivos.h"
#include "politicaRecursos.h"
#include "rutas.h"

#include <algorithm>
#include <cerrno>
#include <unordered_set>
#include <vector>

namespace {

bool esPuntoOPuntoPunto(std::string_view nombre)
{
    return nombre == "." || nombre == "..";
}

// The rest of a closed folder's listing: for each entry its type, its name
// and a zero byte.
class EntradasGuardadas {
public:
    void agregar(const EntradaListado& entrada)
    {
        datos_ += static_cast<char>(entrada.tipo);
        datos_ += entrada.nombre;
        datos_ += '\0';
    }

    bool siguiente(EntradaListado& entrada)
    {
        if (posicion_ >= datos_.size())
            return false;
        entrada.tipo = static_cast<TipoListado>(datos_[posicion_]);
        entrada.nombre = datos_.data() + posicion_ + 1;
        posicion_ += entrada.nombre.size() + 2;
        return true;
    }

private:
    std::string datos_;
    std::size_t posicion_ = 0;
};

// One folder of the path from the root down to the folder being listed.
struct Nivel {
    std::unique_ptr<Listado> listado; // nullptr while closed
    Identidad identidad;
    std::size_t largoRuta = 0; // its path is the start of the walk's path text
    bool guardado = false;     // its remaining entries come from guardadas
    bool perdido = false;      // could not be reopened: nothing more is read from it
    EntradasGuardadas guardadas = {};
    int errorGuardado = 0; // the failure that ended the listing after guardadas
};

// A link to a folder met on the walk, entered once the tree is walked.
struct EnlaceACarpeta {
    std::string ruta;
    Identidad identidad;
};

class Recorredor {
public:
    explicit Recorredor(const VisitaRecorrido& visita) : visita_(visita), excluida_(visita.excluida) {}

    // The source's own tree first, then the folders reached only through
    // links, each at the path of the first link to it: the links of the
    // source in path order, then those met through them, and so on. So a
    // folder is listed at its own path whatever order the listings give.
    bool recorrer(SistemaArchivos& sistema, const std::string& carpeta)
    {
        largoOrigen_ = carpeta.size();
        if (!recorrerDesde(sistema, carpeta, true))
            return false;
        while (!enlaces_.empty() && !detenido()) {
            std::vector<EnlaceACarpeta> ronda = std::move(enlaces_);
            enlaces_.clear();
            std::sort(ronda.begin(), ronda.end(), [](const auto& a, const auto& b) { return a.ruta < b.ruta; });
            for (const EnlaceACarpeta& enlace : ronda)
                if (!detenido() && !vistas_.contains(enlace.identidad))
                    recorrerDesde(sistema, enlace.ruta, false);
        }
        return true;
    }

private:
    // Walks the folder's own tree, the links met in it left for later.
    // False when the folder cannot be listed.
    bool recorrerDesde(SistemaArchivos& sistema, const std::string& carpeta, bool esRaiz)
    {
        int error = 0;
        auto listado = sistema.listarArbol(carpeta, {visita_.examinarArchivos, visita_.ceder}, error);
        if (!listado) {
            avisar(carpeta, textoDeError(error), true);
            return false;
        }
        const Identidad identidad = listado->identidad();
        if (!vistas_.insert(identidad).second || listado->esSistemaDelNucleo())
            return true;
        if (excluida_ == identidad) {
            if (!esRaiz)
                return excluir(carpeta);
            excluida_.reset();
        }
        ruta_ = carpeta;
        niveles_.push_back({std::move(listado), identidad, ruta_.size()});
        abiertos_ = 1;
        cierre_ = 1;
        while (!niveles_.empty() && !detenido()) {
            EntradaListado entrada;
            if (!leer(entrada))
                salir();
            else if (esPuntoOPuntoPunto(entrada.nombre) || !revisar(entrada))
                ceder();
        }
        niveles_.clear();
        return true;
    }

    bool detenido() const { return visita_.detener && visita_.detener(); }

private:
    // The next entry of the deepest folder; false at its end, reporting a
    // listing that failed.
    bool leer(EntradaListado& entrada)
    {
        Nivel& nivel = niveles_.back();
        if (nivel.perdido)
            return false;
        if (nivel.guardado ? nivel.guardadas.siguiente(entrada) : nivel.listado->siguiente(entrada))
            return true;
        const int error = nivel.guardado ? nivel.errorGuardado : nivel.listado->error();
        if (error != 0)
            avisar(ruta_, textoDeError(error), true);
        return false;
    }

    // Enters a subfolder (true: its entry is done when the folder is) or
    // visits a file. A plain folder needs no examination: its identity comes
    // from the opened listing. An entry the listing examined ahead is not
    // examined again.
    bool revisar(const EntradaListado& entrada)
    {
        if (entrada.tipo == TipoListado::carpeta)
            return !excluidaCarpeta(entrada.nombre) && entrar(entrada.nombre);
        if (!visita_.examinarArchivos && listadoComoArchivo(entrada.tipo)) {
            if (!excluida(entrada.nombre, false))
                archivo(entrada.nombre, nullptr);
            return false;
        }
        Examen examinado;
        const Examen* examen = entrada.examen;
        if (!examen) {
            nombre_.assign(entrada.nombre);
            examinado.estado = niveles_.back().listado->examinar(nombre_, examinado.error);
            examen = &examinado;
        }
        const auto& estado = examen->estado;
        if (estado && estado->esCarpeta && excluidaCarpeta(entrada.nombre))
            return false;
        if (estado && estado->esCarpeta && entrada.tipo == TipoListado::enlace) {
            if (!vistas_.contains(estado->identidad))
                enlaces_.push_back({unirRuta(ruta_, entrada.nombre, estiloNativo), estado->identidad});
            return false;
        }
        if (estado && estado->esCarpeta)
            return entrar(entrada.nombre);
        if (excluida(entrada.nombre, false))
            return false;
        // A link that leads nowhere is no file to back up: nothing to say.
        if (!estado && examen->error != ENOENT && examen->error != ELOOP)
            avisar(unirRuta(ruta_, entrada.nombre, estiloNativo), textoDeError(examen->error), false);
        archivo(entrada.nombre, estado ? &*estado : nullptr);
        return false;
    }

    // Whether a pattern leaves the entry of the deepest folder out.
    bool excluida(std::string_view nombre, bool esCarpeta)
    {
        const Exclusiones& exclusiones = visita_.exclusiones;
        if (exclusiones.vacia())
            return false;
        nombre_.assign(nombre);
        relativa_.clear();
        if (exclusiones.usaRutas()) {
            if (ruta_.size() > largoOrigen_) {
                relativa_.assign(ruta_, largoOrigen_ + 1);
                relativa_ += separadorDe(estiloNativo);
            }
            relativa_ += nombre;
        }
        return exclusiones.excluye(nombre_, relativa_, esCarpeta);
    }

    // A folder left out is not read ahead any further either.
    bool excluidaCarpeta(std::string_view nombre)
    {
        if (!excluida(nombre, true))
            return false;
        niveles_.back().listado->noEntrar();
        return true;
    }

    bool entrar(std::string_view nombre)
    {
        const Nivel& padre = niveles_.back();
        nombre_.assign(nombre);
        int error = 0;
        auto listado = padre.listado->abrir(nombre_, error);
        if (!listado) {
            avisar(unirRuta(ruta_, nombre, estiloNativo), textoDeError(error), true);
            return false;
        }
        const Identidad identidad = listado->identidad();
        // A folder already walked (a bind mount of itself, or a folder
        // reached before through a link while this tree was walked as a
        // link's) is not walked again: its files come once.
        if (!vistas_.insert(identidad).second)
            return false;
        if (excluida_ == identidad)
            return excluir(unirRuta(ruta_, nombre, estiloNativo));
        // The file system type is asked only where the device changes.
        if (identidad.dispositivo != padre.identidad.dispositivo && listado->esSistemaDelNucleo())
            return false;
        ruta_ += separadorDe(estiloNativo);
        ruta_ += nombre;
        niveles_.push_back({std::move(listado), identidad, ruta_.size()});
        // Above the deepest listings, a folder's remaining entries are read
        // into memory and its listing closed; it is reopened through ".."
        // on the way back up.
        if (++abiertos_ > listadosAbiertos_)
            cerrarUno();
        return true;
    }

    // Closes the shallowest open listing that can be reopened through the
    // ".." of the folder below it (not so when that one was moved
    // meanwhile); the root stays open.
    void cerrarUno()
    {
        for (; cierre_ + 1 < niveles_.size(); ++cierre_) {
            Nivel& nivel = niveles_[cierre_];
            if (nivel.listado && contenedoraEs(nivel, *niveles_[cierre_ + 1].listado)) {
                guardar(nivel);
                nivel.listado.reset();
                --abiertos_;
                ++cierre_;
                return;
            }
        }
    }

    static bool contenedoraEs(const Nivel& nivel, Listado& subcarpeta)
    {
        int error = 0;
        const auto contenedora = subcarpeta.abrirContenedora(error);
        return contenedora && contenedora->identidad() == nivel.identidad;
    }

    static void guardar(Nivel& nivel)
    {
        if (nivel.guardado)
            return;
        EntradaListado entrada;
        while (nivel.listado->siguiente(entrada))
            nivel.guardadas.agregar(entrada);
        nivel.errorGuardado = nivel.listado->error();
        nivel.guardado = true;
    }

    // Leaves the deepest folder, reopening the folder above it first when
    // its listing was closed.
    void salir()
    {
        const std::size_t hondo = niveles_.size() - 1;
        if (hondo > 0) {
            Nivel& padre = niveles_[hondo - 1];
            ruta_.resize(padre.largoRuta);
            if (!padre.listado && !padre.perdido)
                reabrir(hondo - 1);
        }
        if (niveles_.back().listado)
            --abiertos_;
        niveles_.pop_back();
        if (niveles_.empty())
            return;
        cierre_ = std::min(cierre_, std::max<std::size_t>(hondo - 1, 1));
        ceder();
    }

    void reabrir(std::size_t indice)
    {
        Nivel& nivel = niveles_[indice];
        int error = 0;
        auto listado = niveles_[indice + 1].listado->abrirContenedora(error);
        if (!listado)
            return perderDesde(indice, textoDeError(error));
        if (listado->identidad() != nivel.identidad)
            return perderDesde(indice, motivoCarpetaMovida);
        nivel.listado = std::move(listado);
        ++abiertos_;
    }

    // The folder and the closed ones above it, up to the nearest open one,
    // cannot be reached again: each is reported and left.
    void perderDesde(std::size_t indice, const std::string& motivo)
    {
        for (std::size_t i = indice; !niveles_[i].listado; --i) {
            niveles_[i].perdido = true;
            avisar(ruta_.substr(0, niveles_[i].largoRuta), motivo, true);
        }
    }

    bool excluir(const std::string& ruta) const
    {
        if (visita_.alExcluir)
            visita_.alExcluir(ruta);
        return false;
    }

    void archivo(std::string_view nombre, const EstadoEntrada* estado) const
    {
        if (visita_.alArchivo)
            visita_.alArchivo(ruta_, niveles_.back().identidad, nombre, estado);
    }

    void avisar(const std::string& ruta, const std::string& motivo, bool esCarpeta) const
    {
        if (visita_.alNoPoderLeer)
            visita_.alNoPoderLeer(ruta, motivo, esCarpeta);
    }

    void ceder() const
    {
        if (visita_.ceder)
            visita_.ceder();
    }

    const VisitaRecorrido& visita_;
    const std::size_t listadosAbiertos_ = politicaRecursos().listadosAbiertos;
    std::optional<Identidad> excluida_;
    std::vector<Nivel> niveles_;
    std::string ruta_;   // path text of the deepest folder
    std::string nombre_; // the entry's name where the listing takes a string
    std::string relativa_;        // the entry's path below the source, for the patterns
    std::size_t largoOrigen_ = 0; // the source's path is the start of every path of the walk
    std::unordered_set<Identidad, HashIdentidad> vistas_;
    std::vector<EnlaceACarpeta> enlaces_; // met, not yet entered
    std::size_t abiertos_ = 1; // the root's listing
    std::size_t cierre_ = 1;   // the levels above it are closed or cannot be; those below are open
};

} // namespace

bool recorrer(SistemaArchivos& sistema, const std::string& carpeta, const VisitaRecorrido& visita)
{
    return Recorredor(visita).recorrer(sistema, carpeta);
}
