#pragma once
// A temporary folder for one test, removed with everything in it at the end.
#include "fechaHora.h"

#include <string>

class CarpetaTemporal {
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::string& ruta() const { return ruta_; }
    // The full path of a name below the folder.
    std::string operator/(const std::string& relativa) const { return ruta_ + "/" + relativa; }

    // Creates the file (and its missing folders) with that content.
    std::string escribir(const std::string& relativa, const std::string& contenido = "x") const;
    std::string carpeta(const std::string& relativa) const;

private:
    std::string ruta_;
};

// The whole content of a file (empty when it cannot be read).
std::string leerContenido(const std::string& ruta);

// How many temporary files of a copy (".tarvelo-…") a folder holds; 0 when
// it does not exist.
std::size_t temporalesEn(const std::string& carpeta);

// Sets the modification (and access) time of a path.
void fijarModificado(const std::string& ruta, Instante instante);
