/*
 * Holds an in-memory folder tree behind the file-system interface. Tests build nodes with the
 * agregar methods, and SistemaFalso keeps them under root paths by text. A listing opened from a
 * root, or from a path below one, yields "." and ".." and then the children in insertion order,
 * stopping with a node's configured error where one is set. Each new node takes an identity {1, n}
 * from a counter. The listings raise the system's examenes and consultasDelNucleo counters, which
 * tests read afterwards.
 */
#include "sistemaFalso.h"

namespace {

// Never reset, so identities stay distinct across every tree made in the process.
std::uint64_t siguienteNodo = 1;

std::shared_ptr<NodoFalso> nuevoNodo(bool carpeta)
{
    auto nodo = std::make_shared<NodoFalso>();
    nodo->carpeta = carpeta;
    nodo->estado.esCarpeta = carpeta;
    nodo->estado.identidad = {1, siguienteNodo++};
    return nodo;
}

std::shared_ptr<NodoFalso> hijoDe(const NodoFalso& nodo, std::string_view nombre)
{
    // Linear search; with duplicate names the first one added wins.
    for (const auto& [clave, hijo] : nodo.hijos)
        if (clave == nombre)
            return hijo;
    return nullptr;
}

class ListadoFalso final : public Listado {
public:
    ListadoFalso(std::shared_ptr<NodoFalso> nodo, SistemaFalso& sistema) : nodo_(std::move(nodo)), sistema_(sistema) {}

    // The listing of a node, or why there is none.
    static std::unique_ptr<Listado> de(std::shared_ptr<NodoFalso> nodo, SistemaFalso& sistema, int& error)
    {
        // The order decides which error is reported. Missing gives ENOENT, and an examine error is
        // reported ahead of ENOTDIR for a non-folder. Only a folder that exists and is not
        // unlistable gets a listing.
        if (!nodo)
            error = ENOENT;
        else if (nodo->errorAlExaminar != 0)
            error = nodo->errorAlExaminar;
        else if (!nodo->carpeta)
            error = ENOTDIR;
        else if (!nodo->listable)
            error = nodo->errorAlListar;
        else
            return std::make_unique<ListadoFalso>(std::move(nodo), sistema);
        return nullptr;
    }

    Identidad identidad() override { return nodo_->estado.identidad; }

    bool siguiente(EntradaListado& entrada) override
    {
        // "." and ".." come first, as real listings give them.
        static const std::string puntos[] = {".", ".."};
        if (posicion_ < 2) {
            entrada = {puntos[posicion_++], TipoListado::carpeta};
            return true;
        }
        const std::size_t indice = posicion_ - 2;
        // fallaTras counts children only. With 1, the listing gives ".", "..", the first child,
        // then fails with errorAlListar, and error() keeps that value.
        if (nodo_->fallaTras && indice >= *nodo_->fallaTras) {
            error_ = nodo_->errorAlListar;
            return false;
        }
        if (indice >= nodo_->hijos.size())
            return false;
        ++posicion_;
        const std::string& nombre = nodo_->hijos[indice].first;
        // Non-link children come back with an unknown kind, so a caller must examine them to learn
        // what they are, which shows in examenes.
        entrada = {nombre, nodo_->enlaces.contains(nombre) ? TipoListado::enlace : TipoListado::desconocido};
        return true;
    }

    int error() const override { return error_; }

    std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) override
    {
        // Counted before the lookup, so failed examinations count too.
        ++sistema_.examenes;
        const auto hijo = buscar(nombre);
        error = !hijo ? ENOENT : hijo->errorAlExaminar;
        if (error != 0)
            return std::nullopt;
        return hijo->estado;
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        return de(buscar(nombre), sistema_, error);
    }

    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        // A root, or a node whose folder has been destroyed, has no "..", and ENOENT is reported.
        return de(nodo_->contenedora.lock(), sistema_, error);
    }

    bool esSistemaDelNucleo() override
    {
        ++sistema_.consultasDelNucleo;
        return nodo_->delNucleo;
    }

private:
    std::shared_ptr<NodoFalso> buscar(std::string_view nombre) const { return hijoDe(*nodo_, nombre); }

    std::shared_ptr<NodoFalso> nodo_;
    SistemaFalso& sistema_;
    std::size_t posicion_ = 0;
    int error_ = 0;
};

} // namespace

NodoFalso& NodoFalso::agregarCarpeta(const std::string& nombre)
{
    auto nodo = nuevoNodo(true);
    // A weak pointer, so parent and child do not keep each other alive. The node must already be
    // owned by a shared_ptr, or weak_from_this is empty.
    nodo->contenedora = weak_from_this();
    hijos.emplace_back(nombre, nodo);
    return *nodo;
}

NodoFalso& NodoFalso::agregarArchivo(const std::string& nombre, std::int64_t tamano, Instante modificado,
                                     Instante creado)
{
    auto nodo = nuevoNodo(false);
    nodo->estado.tamano = tamano;
    nodo->estado.modificado = modificado;
    nodo->estado.creado = creado;
    // No contenedora is set for files; they are never listed, so they never need "..".
    hijos.emplace_back(nombre, nodo);
    return *nodo;
}

void NodoFalso::agregarEnlace(const std::string& nombre, std::shared_ptr<NodoFalso> destino)
{
    // The same node under a second name, so both names report one identity.
    hijos.emplace_back(nombre, std::move(destino));
    enlaces.insert(nombre);
}

void NodoFalso::agregarRoto(const std::string& nombre, int error)
{
    auto nodo = nuevoNodo(false);
    nodo->errorAlExaminar = error;
    hijos.emplace_back(nombre, nodo);
}

std::shared_ptr<NodoFalso> SistemaFalso::raiz(const std::string& ruta)
{
    // The first call makes the root; later calls with the same text return that node.
    auto& nodo = raices_[ruta];
    if (!nodo)
        nodo = nuevoNodo(true);
    return nodo;
}

// The node at a root's path, or below one: each further name looked up in
// the folder before it.
std::shared_ptr<NodoFalso> SistemaFalso::nodoEn(const std::string& ruta) const
{
    for (const auto& [raiz, nodo] : raices_) {
        if (ruta == raiz)
            return nodo;
        // The slash keeps a root "/a" from matching "/ab".
        if (!ruta.starts_with(raiz + '/'))
            continue;
        std::shared_ptr<NodoFalso> actual = nodo;
        std::string_view resto = std::string_view(ruta).substr(raiz.size() + 1);
        while (actual && !resto.empty()) {
            const std::size_t barra = std::min(resto.find('/'), resto.size());
            actual = hijoDe(*actual, resto.substr(0, barra));
            // For "sub/x" this takes "sub", then "x". For "sub/" the trailing slash is consumed
            // and the walk ends on sub.
            resto.remove_prefix(std::min(barra + 1, resto.size()));
        }
        // If the walk fails under one root, the later roots in map order are still tried.
        if (actual)
            return actual;
    }
    return nullptr;
}

std::unique_ptr<Listado> SistemaFalso::listar(const std::string& carpeta, int& error)
{
    return ListadoFalso::de(nodoEn(carpeta), *this, error);
}

bool SistemaFalso::existeCarpeta(const std::string& ruta)
{
    // Only root paths count as folders here; paths below a root are not looked up.
    return raices_.count(ruta) != 0;
}

std::optional<EstadoEntrada> SistemaFalso::examinar(const std::string& ruta)
{
    const auto encontrada = raices_.find(ruta);
    if (encontrada == raices_.end())
        return std::nullopt;
    // Likewise, only a root's own state can be examined by path.
    return encontrada->second->estado;
}
