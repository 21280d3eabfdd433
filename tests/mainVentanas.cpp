// Runs the window tests inside the program's own application object, with
// the scripted platform, on the offscreen platform.
#include "aplicacion.h"
#include "plataformaFalsa.h"

#include <gtest/gtest.h>

#include <cstdlib>

PlataformaFalsa& plataformaDePrueba()
{
    static PlataformaFalsa plataforma;
    return plataforma;
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    AplicacionTarvelo aplicacion(argc, argv, plataformaDePrueba());
    return RUN_ALL_TESTS();
}
