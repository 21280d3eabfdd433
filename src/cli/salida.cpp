/*
 * Maps the run's outcome to a Salida, a signal outranking failures, then to an exit code.
 */
#include "salida.h"

#include "senales.h"

Salida salidaDe(bool conFallos)
{
    if (senalRecibida != 0)
        return Salida::interrumpida;
    return conFallos ? Salida::conFallos : Salida::bien;
}

int codigoDeSalida(Salida salida)
{
    switch (salida) {
    case Salida::bien: return 0;
    case Salida::conFallos: return 1;
    case Salida::usoIncorrecto: return 2;
    // SIGINT, 2, gives 130.
    case Salida::interrumpida: return 128 + senalRecibida;
    }
    return 1;
}
