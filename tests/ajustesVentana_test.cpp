// The main window's remembered settings and the item that forgets them.
#include "carpetaTemporal.h"
#include "centrado.h"
#include "selectorFecha.h"
#include "ventanaDePrueba.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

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
        // A size the test screen (800 × 600) holds; the path column then
        // keeps the width it was given.
        ventana->resize(790, 560);
        ventana->ListView1->setColumnWidth(0, 420);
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
    EXPECT_EQ(ventana->size(), QSize(790, 560));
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
    // Asked first: No changes nothing.
    plataforma.respuestas = {Respuesta::no};
    ventana->Restablecervaloresiniciales1->trigger();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::pregunta);
    EXPECT_EQ(ventana->Edit1->ruta(), origen);
    EXPECT_EQ(ventana->modelo->filas(), 1u);
    plataforma.respuestas = {Respuesta::si};
    ventana->Restablecervaloresiniciales1->trigger();
    EXPECT_TRUE(estadoInicial());
    // As at a first start: Buscar enabled, and Enter in the empty source
    // field opens the browser.
    EXPECT_TRUE(ventana->btnBuscar->isEnabled());
    plataforma.carpetas = {std::nullopt};
    ventana->Edit1->setFocus();
    QTest::keyClick(ventana->Edit1, Qt::Key_Return);
    EXPECT_EQ(plataforma.carpetasPedidas.size(), 3u);
    EXPECT_EQ(ventana->modelo->filas(), 0u);
    EXPECT_TRUE(ventana->panelEstado1->text().isEmpty());
    EXPECT_TRUE(QSettings(QStringLiteral("Tarvelo"), QStringLiteral("tarvelo")).allKeys().isEmpty());
    ventana.reset(); // ended without closing: nothing saved
    crear();
    EXPECT_TRUE(estadoInicial());
}

TEST_F(AjustesTest, UnaGeometriaGuardadaQueNoCabeVuelveALaPantalla)
{
    // Saved on a larger screen, or on one that is gone: huge, far off,
    // partly off to the left and above.
    const QRect guardadas[] = {{0, 0, 20000, 20000}, {5000, 4000, 790, 560}, {-600, -400, 790, 560}};
    for (const QRect& guardada : guardadas) {
        SCOPED_TRACE(guardada.x());
        crear();
        ventana->setGeometry(guardada);
        ventana->close();
        ventana.reset();
        crear();
        const QRect pantalla = ventana->screen()->availableGeometry();
        EXPECT_TRUE(pantalla.contains(ventana->geometry())) << ventana->geometry().x() << "," << ventana->geometry().y()
                                                            << " " << ventana->width() << "×" << ventana->height();
        EXPECT_LE(ventana->minimumHeight(), pantalla.height());
    }
}

TEST(RectanguloQueCabe, TamanoYLugarDentroDeLoDisponible)
{
    const QRect disponible(0, 30, 1000, 700); // a panel above
    const QMargins marco(2, 20, 2, 2);
    const struct {
        QRect cliente, esperado;
    } casos[] = {
        {{100, 100, 800, 500}, {100, 100, 800, 500}},  // fits: unchanged
        {{100, 100, 1600, 1200}, {2, 50, 996, 678}},   // too large: the whole area
        {{900, 600, 400, 300}, {598, 428, 400, 300}},  // off to the right and below
        {{-300, 0, 400, 300}, {2, 50, 400, 300}},      // off to the left and above the panel
        {{0, 0, 0x7fff, 0x7fff}, {2, 50, 996, 678}},   // absurd
    };
    for (const auto& caso : casos)
        EXPECT_EQ(rectanguloQueCabe(caso.cliente, marco, disponible), caso.esperado) << caso.cliente.x();
}

} // namespace
