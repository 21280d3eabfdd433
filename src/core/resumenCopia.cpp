/*
 * Merges another thread's summary of the same copy into this one: counts and bytes add, failure
 * lists append, and the flags are on when either side set them.
 */
#include "resumenCopia.h"

ResumenCopia& ResumenCopia::operator+=(const ResumenCopia& otra)
{
    copiados += otra.copiados;
    omitidos += otra.omitidos;
    alDia += otra.alDia;
    mismoArchivo += otra.mismoArchivo;
    noComunes += otra.noComunes;
    filasDelDestino += otra.filasDelDestino;
    destinoDentroDelOrigen = destinoDentroDelOrigen || otra.destinoDentroDelOrigen;
    origenDentroDelDestino = origenDentroDelDestino || otra.origenDentroDelDestino;
    bytesCopiados += otra.bytesCopiados;
    fallos.insert(fallos.end(), otra.fallos.begin(), otra.fallos.end());
    // falloDestino is kept only when both parts had one, and then it is this side's error.
    if (!otra.falloDestino)
        falloDestino.reset();
    // This side's finDelDestino wins; the other's fills it only when this one is empty.
    if (!finDelDestino)
        finDelDestino = otra.finDelDestino;
    sinPermisos = sinPermisos || otra.sinPermisos;
    sinAtributos = sinAtributos || otra.sinAtributos;
    detenida = detenida || otra.detenida;
    return *this;
}
