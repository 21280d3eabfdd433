#pragma once
// An in-memory folder tree behind the file-system interface, for tests that
// need what a real disk cannot easily give: folders that cannot be listed,
// time stamps beyond the year 9999, a count of the examinations made.
#include "sistemaArchivos.h"

#include <map>
#include <memory>
#include <vector>

struct NodoFalso {
    bool carpeta = false;
    bool listable = true;
    EstadoEntrada estado;
    std::vector<std::pair<std::string, std::shared_ptr<NodoFalso>>> hijos;

    NodoFalso& agregarCarpeta(const std::string& nombre);
    NodoFalso& agregarArchivo(const std::string& nombre, std::int64_t tamano, Instante modificado, Instante creado);
    // Another name for an existing node, as a link to it would be.
    void agregarEnlace(const std::string& nombre, std::shared_ptr<NodoFalso> destino);
    // An entry that cannot be examined, as a link that leads nowhere.
    void agregarRoto(const std::string& nombre);
};

class SistemaFalso : public SistemaArchivos {
public:
    // The tree's root folder, listed under this text.
    std::shared_ptr<NodoFalso> raiz(const std::string& ruta);

    std::unique_ptr<Listado> listar(const std::string& carpeta) override;
    bool existeCarpeta(const std::string& ruta) override;
    std::optional<EstadoEntrada> examinar(const std::string& ruta) override;
    bool crearCarpeta(const std::string& ruta) override;
    ResultadoCopia copiar(const std::string& origen, const std::string& destino,
                          const ProgresoCopia& progreso) override;

    int examenes = 0; // entries examined through listings
private:
    std::map<std::string, std::shared_ptr<NodoFalso>> raices_;
};
