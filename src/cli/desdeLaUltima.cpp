/*
 * Keeps the note of the last good copy for each pair of source and destination. conLaUltimaCopia
 * runs before the copy and moves desde back to that note. anotarSiTerminoBien runs after the copy
 * with the same inicio, so the next run picks up from where this one started.
 */
#include "desdeLaUltima.h"

#include "mensajes.h"
#include "motivos.h"
#include "ultimaCopia.h"

#include <cerrno>

OpcionesCli conLaUltimaCopia(OpcionesCli opciones, std::chrono::system_clock::time_point inicio)
{
    if (!opciones.desdeLaUltima)
        return opciones;
    // With no note, or only a note later than inicio, desde stays as the options had it.
    if (const auto ultima = ultimaCopiaCorrecta(opciones.origen, opciones.destino); ultima && *ultima <= inicio)
        opciones.desde = instanteDe(*ultima - margenDeRelojes);
    return opciones;
}

Salida anotarSiTerminoBien(Salida salida, const OpcionesCli& opciones, std::chrono::system_clock::time_point inicio)
{
    if (!opciones.desdeLaUltima || salida != Salida::bien)
        return salida;
    if (anotarCopiaCorrecta(opciones.origen, opciones.destino, inicio))
        return salida;
    // errno is saved at once, before carpetaDeEstado and the string building can change it.
    const int numero = errno;
    const std::string carpeta = carpetaDeEstado();
    avisar("no se pudo anotar la copia en " + (carpeta.empty() ? std::string("la carpeta de estado (sin HOME)") : textoVisible(carpeta))
           + ": " + textoDeError(numero) + ". La próxima copia con --desde-la-ultima tomará también estos archivos.");
    return Salida::conFallos;
}
