#pragma once
// How a run of tarvelo-cli ends, and the one place that makes the process's
// exit code of it.

enum class Salida {
    bien,          // 0: nothing failed
    conFallos,     // 1: something could not be read, written or copied
    usoIncorrecto, // 2: the command line names no work that can be done
    interrumpida,  // 128 + N: stopped by signal N
};

// interrumpida when a signal stopped the work, else conFallos or bien.
Salida salidaDe(bool conFallos);

int codigoDeSalida(Salida salida);
