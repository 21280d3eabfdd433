// The copy command in the window, end to end on real folders.
#include "carpetaTemporal.h"
#include "ventanaDePrueba.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <unistd.h>

namespace {


class CopiaVentanaTest : public VentanaTest {
protected:
    // Searches a source with two recent files; the destination is chosen.
    void SetUp() override
    {
        VentanaTest::SetUp();
        tmp.escribir("origen/a.txt", "nuevo a");
        tmp.escribir("origen/sub/b.txt", std::string(3 << 20, 'b'));
        crear(tmp / "origen");
        ventana->intervaloCeder = {};
        ventana->btnBuscarClick();
        ventana->ListView1ColumnClick(0);
        plataforma.carpetas = {tmp / "destino"};
        tmp.carpeta("destino");
        ventana->btnCarpeta2Click();
        plataforma.mensajes.clear();
    }

    CarpetaTemporal tmp;
};

TEST_F(CopiaVentanaTest, ConfirmacionNoNoCambiaNada)
{
    plataforma.respuestas = {Respuesta::no};
    ventana->btnCopiar->click();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].texto, QString::fromStdString("Va a copiar 2 archivos en " + tmp / "destino"
                                                                   + "\nTamaño total 3 MB.\n¿Continuar?"));
    EXPECT_EQ(access((tmp / "destino/a.txt").c_str(), F_OK), -1);
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    EXPECT_TRUE(plataforma.abiertos.empty());
}

TEST_F(CopiaVentanaTest, SiCopiaTodoYAbreElDestino)
{
    std::vector<int> porcentajes;
    plataforma.alCeder = [&] {
        EXPECT_FALSE(ventana->btnBuscar->isEnabled());
        EXPECT_FALSE(ventana->btnCarpeta1->isEnabled());
        EXPECT_FALSE(ventana->btnCarpeta2->isEnabled());
        EXPECT_FALSE(ventana->btnCopiar->isEnabled());
        EXPECT_FALSE(ventana->ListView1->isVisible());
        EXPECT_TRUE(ventana->ProgressBarArchivo->isVisible());
        EXPECT_TRUE(ventana->LabelArchivoActual->text().startsWith("Copiando " + QString::fromStdString(tmp / "origen/")));
        porcentajes.push_back(ventana->ProgressBarArchivo->value());
    };
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();

    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::informacion);
    EXPECT_EQ(plataforma.mensajes[1].texto, "Copia de archivos finalizada!");
    ASSERT_EQ(plataforma.abiertos.size(), 1u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos[0]), tmp / "destino");
    EXPECT_EQ(ventana->LabelProgresoCopia->text(), "2 de 2");
    EXPECT_EQ(ventana->ProgressBar->maximum(), 1);
    EXPECT_EQ(ventana->ProgressBar->value(), 1);
    EXPECT_EQ(ventana->ProgressBarArchivo->value(), 100);
    EXPECT_TRUE(std::find(porcentajes.begin(), porcentajes.end(), 33) != porcentajes.end());
    EXPECT_FALSE(ventana->ProgressBarArchivo->isVisible());
    EXPECT_TRUE(ventana->ListView1->isVisible());
    EXPECT_TRUE(ventana->btnCopiar->isEnabled());
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    EXPECT_EQ(ventana->modelo->filas(), 2u); // the list keeps its rows
}

TEST_F(CopiaVentanaTest, ReemplazarNoConservaElViejo)
{
    tmp.escribir("destino/a.txt", "viejo");
    plataforma.respuestas = {Respuesta::si, Respuesta::no};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 3u);
    EXPECT_EQ(plataforma.mensajes[1].texto,
              QString::fromStdString("El archivo de destino " + tmp / "destino/a.txt" + " ya existe. ¿Desea remplazarlo?"));
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "viejo");
    EXPECT_EQ(plataforma.mensajes[2].texto, "Copia de archivos finalizada!");
}

TEST_F(CopiaVentanaTest, UnFalloSeInformaConSuMotivo)
{
    unlink((tmp / "origen/a.txt").c_str());
    plataforma.respuestas = {Respuesta::si};
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::advertencia);
    EXPECT_EQ(plataforma.mensajes[1].texto,
              QString::fromStdString("Copia de archivos finalizada con errores: 1 de 2 archivos no se pudieron copiar.\n"
                                     + tmp / "origen/a.txt" + ": No existe el archivo de origen"));
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
}

TEST_F(CopiaVentanaTest, SinDestinoNoEmpieza)
{
    plataforma.carpetas = {std::string()};
    ventana->btnCarpeta2Click();
    EXPECT_FALSE(ventana->btnCopiar->isEnabled());
    ventana->btnCopiarClick();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::advertencia);
    EXPECT_EQ(plataforma.mensajes[0].texto, "Seleccione la carpeta de destino.");
}

TEST_F(CopiaVentanaTest, CarpetasElegidasDuranteLaCopiaNoCambianNada)
{
    const std::string otra = tmp.carpeta("otro-destino");
    plataforma.respuestas = {Respuesta::si};
    plataforma.carpetas = {otra, otra};
    bool elegidas = false;
    plataforma.alCeder = [&] {
        if (!elegidas) {
            elegidas = true;
            ventana->Seleccionarcarpetadestino1->trigger();
            ventana->Seleccionarcarpetaorigen1->trigger(); // empties the list under the copy
        }
    };
    ventana->btnCopiarClick();
    EXPECT_EQ(leerContenido(tmp / "destino/a.txt"), "nuevo a");
    EXPECT_EQ(leerContenido(tmp / "destino/sub/b.txt").size(), 3u << 20);
    EXPECT_EQ(access((otra + "/a.txt").c_str(), F_OK), -1);
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_EQ(rutaDeUrl(plataforma.abiertos.at(0)), tmp / "destino");
}

} // namespace
