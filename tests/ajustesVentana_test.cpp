// The main window's remembered settings and the item that forgets them.
#include "carpetaTemporal.h"
#include "selectorFecha.h"
#include "ventanaDePrueba.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

namespace {

class AjustesTest : public VentanaTest {
protected:
    // A run that chose both folders, 12 days, creation dates and a wider
    // first column, then ended.
    void ejecucionAnterior()
    {
        crear();
        plataforma.carpetas = {origen, destino};
        ventana->btnCarpeta1Click();
        ventana->btnCarpeta2Click();
        ventana->SpinEdit1->setValue(12);
        ventana->ComboFecha->setCurrentIndex(1);
        ventana->ListView1->setColumnWidth(0, 420);
        ventana->resize(900, 600);
        ventana->close();
        ventana.reset();
    }

    bool estadoInicial() const
    {
        return ventana->Edit1->ruta().empty() && ventana->Edit2->ruta().empty() && ventana->SpinEdit1->value() == 7
               && ventana->DateTimePicker1->date() == QDate::currentDate().addDays(-7)
               && ventana->ComboFecha->currentIndex() == 0 && ventana->ListView1->columnWidth(0) == 360
               && ventana->columnaOrden == 0 && !ventana->btnCopiar->isEnabled();
    }

    CarpetaTemporal tmp;
    const std::string origen = tmp.carpeta("origen");
    const std::string destino = tmp.carpeta("destino");
    const std::string otro = tmp.carpeta("otro");
};

TEST_F(AjustesTest, LoElegidoVuelveAlEmpezarConSusManejadores)
{
    ejecucionAnterior();
    crear();
    EXPECT_EQ(ventana->Edit1->ruta(), origen);
    EXPECT_EQ(ventana->Edit2->ruta(), destino);
    EXPECT_EQ(ventana->SpinEdit1->value(), 12);
    EXPECT_EQ(ventana->DateTimePicker1->date(), QDate::currentDate().addDays(-12));
    EXPECT_EQ(ventana->ComboFecha->currentIndex(), 1);
    EXPECT_EQ(ventana->ListView1->columnWidth(0), 420);
    EXPECT_EQ(ventana->size(), QSize(900, 600));
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    EXPECT_FALSE(ventana->btnCopiar->isEnabled()); // no rows yet
}

TEST_F(AjustesTest, ElOrigenDeLaLineaDeOrdenesGana)
{
    ejecucionAnterior();
    crear(otro);
    EXPECT_EQ(ventana->Edit1->ruta(), otro);
    EXPECT_EQ(ventana->Edit2->ruta(), destino);
}

TEST_F(AjustesTest, UnaCarpetaQueYaNoExisteNoSeRestaura)
{
    ejecucionAnterior();
    std::filesystem::remove(origen);
    std::filesystem::remove(destino);
    crear();
    EXPECT_TRUE(ventana->Edit1->ruta().empty());
    EXPECT_TRUE(ventana->Edit2->ruta().empty());
    EXPECT_EQ(ventana->SpinEdit1->value(), 12);
}

TEST_F(AjustesTest, RestablecerVuelveAlEstadoInicialYOlvida)
{
    ejecucionAnterior();
    crear();
    agregar("/d/a", 1);
    ventana->actualizarTamanoTotal();
    ventana->ListView1ColumnClick(2);
    ASSERT_FALSE(estadoInicial());
    ventana->Restablecervaloresiniciales1->trigger();
    EXPECT_TRUE(estadoInicial());
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->panelEstado1->text().isEmpty());
    EXPECT_TRUE(QSettings(QStringLiteral("Tarvelo"), QStringLiteral("tarvelo")).allKeys().isEmpty());
    ventana.reset(); // ended without closing: nothing saved
    crear();
    EXPECT_TRUE(estadoInicial());
}

} // namespace
