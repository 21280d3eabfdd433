#pragma once
// An in-memory folder tree behind the file-system interface, for tests that
// need what a real disk cannot easily give: folders that cannot be listed or
// whose listing fails midway, entries that cannot be examined, pseudo file
// systems, time stamps beyond the year 9999, a count of the examinations made.
#include "sistemaArchivos.h"

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct NodoFalso : std::enable_shared_from_this<NodoFalso> {
    bool carpeta = false;
    bool listable = true;
    // Why it cannot be listed, or why its listing fails midway.
    int errorAlListar = EACCES;
    // The listing fails after this many entries ("." and ".." not counted).
    std::optional<std::size_t> fallaTras;
    // Why it cannot be examined; 0 when it can.
    int errorAlExaminar = 0;
    // On a kernel pseudo file system.
    bool delNucleo = false;
    EstadoEntrada estado;
    std::vector<std::pair<std::string, std::shared_ptr<NodoFalso>>> hijos;
    // The names among hijos that are links (agregarEnlace).
    std::set<std::string> enlaces;
    // The folder it was made in, its "..".
    std::weak_ptr<NodoFalso> contenedora;

    NodoFalso& agregarCarpeta(const std::string& nombre);
    NodoFalso& agregarArchivo(const std::string& nombre, std::int64_t tamano, Instante modificado, Instante creado);
    // Another name for an existing node, as a link to it would be.
    void agregarEnlace(const std::string& nombre, std::shared_ptr<NodoFalso> destino);
    // An entry that cannot be examined: by default a link that leads nowhere.
    void agregarRoto(const std::string& nombre, int error = ENOENT);
};

class SistemaFalso : public SistemaArchivos {
public:
    // The tree's root folder, listed under this text; the folders below it
    // are listed under their paths too, links followed.
    std::shared_ptr<NodoFalso> raiz(const std::string& ruta);

    std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) override;
    bool existeCarpeta(const std::string& ruta) override;
    std::optional<EstadoEntrada> examinar(const std::string& ruta) override;

    int examenes = 0;          // entries examined through listings
    int consultasDelNucleo = 0; // folders asked whether they lie on a pseudo file system
private:
    std::shared_ptr<NodoFalso> nodoEn(const std::string& ruta) const;

    std::map<std::string, std::shared_ptr<NodoFalso>> raices_;
};
