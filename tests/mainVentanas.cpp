// Runs the window tests inside the program's own application object, with
// the scripted platform, on the offscreen platform.
#include "aplicacion.h"
#include "plataformaFalsa.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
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
    // The windows' settings go to a folder of this run, never the user's.
    const QTemporaryDir ajustes;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    // And so does the log of the last copy.
    setenv("XDG_STATE_HOME", QFile::encodeName(ajustes.path()).constData(), 1);
    return RUN_ALL_TESTS();
}
