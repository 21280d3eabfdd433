/*
 * Decides once, by folder identity, whether the copy's source and destination are the same folder
 * or one lies inside the other. When the destination lies inside the source, it then answers for
 * each row whether that row's folder is inside the destination.
 */
#include "solapamiento.h"

#include "rutas.h"

#include <fcntl.h>

Solapamiento::Solapamiento(const std::string& origen, const ArbolDestino& arbol)
{
    const Descriptor raiz(open(origen.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto identidad = raiz.abierto() ? identidadDe(raiz.numero()) : std::nullopt;
    // If the source cannot be opened or its identity cannot be read, every flag stays false and no
    // overlap is reported.
    if (!identidad)
        return;
    const Identidad origenId = *identidad;
    mismaCarpeta_ = origenId == arbol.identidad();
    if (mismaCarpeta_)
        return;
    // The destination inside the source: keep a checker for testing the rows' folders. Otherwise
    // test the opposite nesting.
    if (DentroDeCarpeta(origenId).contiene(arbol.descriptor()))
        filasDelDestino_.emplace(arbol.identidad(), origenId);
    else
        origenDentroDelDestino_ = DentroDeCarpeta(arbol.identidad()).contiene(raiz.numero());
}

bool Solapamiento::filaDelDestino(const std::string& ruta)
{
    if (!filasDelDestino_)
        return false;
    const std::string carpeta = carpetaDeRuta(ruta, estiloNativo);
    // Rows usually come folder by folder, so a folder is opened only when it differs from the
    // previous row's. A folder that fails to open counts as outside.
    if (carpeta != ultimaCarpeta_) {
        ultimaCarpeta_ = carpeta;
        const Descriptor abierta(open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ultimaDentro_ = abierta.abierto() && filasDelDestino_->contiene(abierta.numero());
    }
    return ultimaDentro_;
}
