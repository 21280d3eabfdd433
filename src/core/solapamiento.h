#pragma once
#include "arbolDestino.h"
#include "dentroDeCarpeta.h"

#include <optional>
#include <string>

// Where the source and the destination of a copy overlap, decided by
// identity (bind mounts and links included). A destination inside the
// source: the rows found inside the destination are left out, or every
// copy would nest the last one a level deeper. A source inside the
// destination: nothing is written into the source, whose own files would
// be replaced by others.
class Solapamiento {
public:
    Solapamiento(const std::string& origen, const ArbolDestino& arbol);

    bool hay() const { return mismaCarpeta_ || filasDelDestino_ || origenDentroDelDestino_; }
    bool mismaCarpeta() const { return mismaCarpeta_; }
    bool destinoDentroDelOrigen() const { return filasDelDestino_.has_value(); }
    // Known from the start where a path leads from the destination to the
    // source; the destination's folders are checked one by one all the
    // same (ArbolDestino::evitar).
    bool origenDentroDelDestino() const { return origenDentroDelDestino_; }

    // The row's file lies inside the destination.
    bool filaDelDestino(const std::string& ruta);

private:
    bool mismaCarpeta_ = false;
    bool origenDentroDelDestino_ = false;
    std::optional<DentroDeCarpeta> filasDelDestino_;
    std::string ultimaCarpeta_;
    bool ultimaDentro_ = false;
};
