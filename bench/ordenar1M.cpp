// Fills the main window's result list, shown offscreen, with a million
// generated rows (60-byte paths) and sorts it by each column with a header
// click, printing each sort's time. Run under /usr/bin/time -v to read the
// window program's peak resident size.
#include "Unit1.h"
#include "aplicacion.h"
#include "modeloResultados.h"
#include "plataformaDeMedida.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>


int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::size_t filas = argc > 1 ? std::stoul(argv[1]) : 1000000;
    PlataformaDeMedida plataforma;
    AplicacionTarvelo aplicacion(argc, argv, plataforma);
    TForm1 ventana(plataforma, std::nullopt);
    ventana.show();
    ModeloResultados& modelo = *ventana.modelo;
    std::mt19937_64 azar(42);
    const FechaHora base = *fechaHoraDeCampos({2026, 12, 16, 0, 0, 0, 0});
    for (std::size_t i = 0; i < filas; ++i) {
        char ruta[80];
        std::snprintf(ruta, sizeof ruta, "/home/usuario/doc/proyecto-%04zu/sub-%03zu/archivo-%08zu.txt",
                      static_cast<std::size_t>(azar() % 10000), static_cast<std::size_t>(azar() % 1000), i);
        const auto bytes = static_cast<std::int64_t>(azar() % 5000000000ULL);
        const FechaHora modificado{base.milisegundos - static_cast<std::int64_t>(azar() % (365LL * milisegundosPorDia))};
        const FechaHora creado{modificado.milisegundos - static_cast<std::int64_t>(azar() % (30LL * milisegundosPorDia))};
        modelo.agregar({ruta, bytes, modificado, creado});
        if (i % 4096 == 0) {
            modelo.publicar();
            QCoreApplication::processEvents();
        }
    }
    modelo.publicar();
    const char* nombres[] = {"Archivo", "Tamaño", "Modificado", "Creado", "Bytes"};
    for (int columna = 0; columna < 5; ++columna) {
        const auto inicio = std::chrono::steady_clock::now();
        ventana.ListView1ColumnClick(columna);
        QCoreApplication::processEvents();
        const std::chrono::duration<double> duracion = std::chrono::steady_clock::now() - inicio;
        std::printf("ordenar %zu filas por %s: %.3f s\n", filas, nombres[columna], duracion.count());
    }
}
