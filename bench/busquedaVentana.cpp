// The whole search in the window, offscreen: the scan with the count beside
// it and the rows into the list, with real yields to the event loop. Prints
// the time, the rows and the longest wait between two yields.
// Usage: bench_busquedaVentana CARPETA [DIAS]
#include "Unit1.h"
#include "aplicacion.h"
#include "cajaDias.h"
#include "modeloResultados.h"
#include "plataformaDeMedida.h"

#include <QCoreApplication>
#include <QSpinBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>


int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("uso: bench_busquedaVentana CARPETA [DIAS]\n", stderr);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlataformaDeMedida plataforma;
    AplicacionTarvelo aplicacion(argc, argv, plataforma);
    TForm1 ventana(plataforma, std::string(argv[1]));
    if (argc > 2)
        ventana.SpinEdit1->setValue(std::atoi(argv[2]));
    ventana.show();
    QCoreApplication::processEvents();

    const auto inicio = std::chrono::steady_clock::now();
    ventana.btnBuscarClick();
    const std::chrono::duration<double> duracion = std::chrono::steady_clock::now() - inicio;
    const std::chrono::duration<double, std::milli> espera = ventana.mayorEsperaDeBusqueda;
    std::printf("búsqueda en la ventana: %.3f s, %zu filas, mayor espera entre cesiones %.2f ms\n", duracion.count(),
                ventana.modelo->filas(), espera.count());
}
