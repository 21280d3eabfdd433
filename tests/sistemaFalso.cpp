#include "sistemaFalso.h"

namespace {

std::uint64_t siguienteNodo = 1;

std::shared_ptr<NodoFalso> nuevoNodo(bool carpeta)
{
    auto nodo = std::make_shared<NodoFalso>();
    nodo->carpeta = carpeta;
    nodo->estado.esCarpeta = carpeta;
    nodo->estado.identidad = {1, siguienteNodo++};
    return nodo;
}

class ListadoFalso final : public Listado {
public:
    ListadoFalso(std::shared_ptr<NodoFalso> nodo, int& examenes) : nodo_(std::move(nodo)), examenes_(examenes) {}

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
        if (indice >= nodo_->hijos.size())
            return false;
        ++posicion_;
        entrada = {nodo_->hijos[indice].first, TipoListado::desconocido};
        return true;
    }

    std::optional<EstadoEntrada> examinar(const std::string& nombre) override
    {
        ++examenes_;
        const auto hijo = buscar(nombre);
        if (!hijo)
            return std::nullopt;
        return hijo->estado;
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre) override
    {
        auto hijo = buscar(nombre);
        if (!hijo || !hijo->carpeta || !hijo->listable)
            return nullptr;
        return std::make_unique<ListadoFalso>(hijo, examenes_);
    }

private:
    std::shared_ptr<NodoFalso> buscar(std::string_view nombre) const
    {
        for (const auto& [clave, hijo] : nodo_->hijos)
            if (clave == nombre)
                return hijo;
        return nullptr;
    }

    std::shared_ptr<NodoFalso> nodo_;
    int& examenes_;
    std::size_t posicion_ = 0;
};

} // namespace

NodoFalso& NodoFalso::agregarCarpeta(const std::string& nombre)
{
    hijos.emplace_back(nombre, nuevoNodo(true));
    return *hijos.back().second;
}

NodoFalso& NodoFalso::agregarArchivo(const std::string& nombre, std::int64_t tamano, Instante modificado,
                                     Instante creado)
{
    auto nodo = nuevoNodo(false);
    nodo->estado.tamano = tamano;
    nodo->estado.modificado = modificado;
    nodo->estado.creado = creado;
    hijos.emplace_back(nombre, nodo);
    return *nodo;
}

void NodoFalso::agregarEnlace(const std::string& nombre, std::shared_ptr<NodoFalso> destino)
{
    hijos.emplace_back(nombre, std::move(destino));
}

void NodoFalso::agregarRoto(const std::string& nombre)
{
    hijos.emplace_back(nombre, nullptr);
}

std::shared_ptr<NodoFalso> SistemaFalso::raiz(const std::string& ruta)
{
    auto& nodo = raices_[ruta];
    if (!nodo)
        nodo = nuevoNodo(true);
    return nodo;
}

std::unique_ptr<Listado> SistemaFalso::listar(const std::string& carpeta)
{
    const auto encontrada = raices_.find(carpeta);
    if (encontrada == raices_.end() || !encontrada->second->listable)
        return nullptr;
    return std::make_unique<ListadoFalso>(encontrada->second, examenes);
}

bool SistemaFalso::existeCarpeta(const std::string& ruta)
{
    return raices_.count(ruta) != 0;
}

std::optional<EstadoEntrada> SistemaFalso::examinar(const std::string& ruta)
{
    const auto encontrada = raices_.find(ruta);
    if (encontrada == raices_.end())
        return std::nullopt;
    return encontrada->second->estado;
}

bool SistemaFalso::crearCarpeta(const std::string&)
{
    return false;
}

ResultadoCopia SistemaFalso::copiar(const std::string&, const std::string&, const ProgresoCopia&)
{
    return {false, "Sin copias en el sistema de prueba"};
}
