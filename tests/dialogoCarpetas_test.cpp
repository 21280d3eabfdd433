// The folder browser's own rules, without showing it.
#include "carpetaTemporal.h"
#include "dialogoCarpetas.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Paths of 50 characters or fewer come back unchanged; longer ones are cut from the front behind
// "..." so the result never exceeds 50.
TEST(RutaAbreviada, CincuentaCaracteresComoMucho)
{
    EXPECT_EQ(rutaAbreviada("/home/ana/fotos"), "/home/ana/fotos");
    const QString larga = "/home/usuario/documentos/proyectos/2026/diciembre/informes/final";
    const QString corta = rutaAbreviada(larga);
    EXPECT_LE(corta.size(), 50);
    // The 64-character path loses whole leading folders, so the cut falls on a separator and gives
    // 43 characters, not 50.
    EXPECT_EQ(corta, ".../proyectos/2026/diciembre/informes/final");
    const QString nombreLargo = "/d/" + QString(60, u'x');
    // One 60-character name has no separator to cut at, so it keeps its last 47 characters,
    // exactly 50 with "...".
    EXPECT_EQ(rutaAbreviada(nombreLargo), "..." + QString(47, u'x'));
    EXPECT_EQ(rutaAbreviada(QString(50, u'a')), QString(50, u'a'));
}

TEST(DialogoCarpetas, ComienzaEnLaDadaLuegoEnLaUltimaLuegoEnCasa)
{
    CarpetaTemporal tmp;
    const QString uno = QString::fromStdString(tmp.carpeta("uno"));
    const QString dos = QString::fromStdString(tmp.carpeta("dos"));
    DialogoCarpetas dialogo(nullptr);
    // With no folder given and none remembered, the start is the home folder.
    EXPECT_EQ(dialogo.carpetaDeInicio(), QDir::homePath());

    dialogo.fijarCarpetaInicial(uno);
    // exec() runs its own event loop, so the checks go in a zero-delay timer that fires once the
    // dialog is running.
    QTimer::singleShot(0, &dialogo, [&] {
        EXPECT_EQ(dialogo.carpetaElegida(), uno);
        EXPECT_EQ(dialogo.lineaDeEstado()->text(), rutaAbreviada(uno));
        dialogo.irA(dos);
        dialogo.accept();
    });
    ASSERT_EQ(dialogo.exec(), QDialog::Accepted);
    EXPECT_EQ(dialogo.carpetaElegida(), dos);

    // A folder given that does not exist: the last one left.
    dialogo.fijarCarpetaInicial(QString::fromStdString(tmp / "no-existe"));
    EXPECT_EQ(dialogo.carpetaDeInicio(), dos);
    // Cancelled: the folder it started on is remembered.
    dialogo.fijarCarpetaInicial(uno);
    QTimer::singleShot(0, &dialogo, [&] {
        dialogo.irA(dos);
        dialogo.reject();
    });
    EXPECT_EQ(dialogo.exec(), QDialog::Rejected);
    // After a cancel, an empty starting folder falls back to uno, where the dialog started, not to
    // dos.
    dialogo.fijarCarpetaInicial({});
    EXPECT_EQ(dialogo.carpetaDeInicio(), uno);

    dialogo.permitirNuevaCarpeta(false);
    EXPECT_FALSE(dialogo.botonNuevaCarpeta()->isEnabled());
    dialogo.permitirNuevaCarpeta(true);
    EXPECT_TRUE(dialogo.botonNuevaCarpeta()->isEnabled());
}

} // namespace
