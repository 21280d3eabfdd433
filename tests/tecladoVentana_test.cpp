// The main window from the keyboard: Enter runs the search, which leaves the
// focus on the list; the date picker is one Tab stop and shows whole years.
#include "carpetaTemporal.h"
#include "selectorFecha.h"
#include "ventanaDePrueba.h"

#include <QPushButton>
#include <QTest>

namespace {

class TecladoTest : public VentanaTest {
protected:
    void SetUp() override
    {
        VentanaTest::SetUp();
        const std::int64_t ahora = instanteActual().segundos;
        for (const char* nombre : {"origen/a.txt", "origen/b.txt"})
            fijarModificado(tmp.escribir(nombre, "x"), {ahora - 3600, 0});
    }

    QWidget* enfocado() const { return ventana->focusWidget(); }

    CarpetaTemporal tmp;
};

TEST_F(TecladoTest, EnterEnElOrigenOEnLosDiasBuscaYEnfocaLaPrimeraFila)
{
    struct Caso {
        const char* nombre;
        std::function<QWidget*(TForm1&)> campo;
    };
    const Caso casos[] = {
        {"origen", [](TForm1& v) -> QWidget* { return v.Edit1; }},
        {"días", [](TForm1& v) -> QWidget* { return v.SpinEdit1; }},
        {"botón Buscar", [](TForm1& v) -> QWidget* { return v.btnBuscar; }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        crear(tmp / "origen");
        QWidget* campo = caso.campo(*ventana);
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        ASSERT_EQ(ventana->modelo->filas(), 2u);
        EXPECT_EQ(enfocado(), ventana->ListView1);
        EXPECT_EQ(ventana->ListView1->currentIndex().row(), 0);
        EXPECT_TRUE(ventana->ListView1->selectionModel()->isRowSelected(0, {}));
        EXPECT_TRUE(ventana->Abrir1->isEnabled());
    }
}

TEST_F(TecladoTest, UnClicEnBuscarNoMueveElFoco)
{
    crear(tmp / "origen");
    ventana->btnBuscar->click();
    ASSERT_EQ(ventana->modelo->filas(), 2u);
    EXPECT_TRUE(ventana->ListView1->selectionModel()->selectedRows().isEmpty());
}

TEST_F(TecladoTest, LaFechaEsUnaSolaParadaDeTabulacion)
{
    crear();
    ventana->DateTimePicker1->setFocus();
    QTest::keyClick(ventana->DateTimePicker1, Qt::Key_Tab);
    EXPECT_EQ(enfocado(), ventana->btnBuscar);
    ventana->DateTimePicker1->setFocus();
    QTest::keyClick(ventana->DateTimePicker1, Qt::Key_Backtab);
    EXPECT_EQ(enfocado(), ventana->SpinEdit1);
}

TEST(FormatoConAnioCompleto, ElAnioDeDosCifrasPasaACuatro)
{
    const std::pair<const char*, const char*> casos[] = {
        {"d/M/yy", "d/M/yyyy"},   {"dd/MM/yyyy", "dd/MM/yyyy"}, {"yy-MM-dd", "yyyy-MM-dd"},
        {"d.M.yy 'yy'", "d.M.yyyy 'yy'"}, {"M/d/yy", "M/d/yyyy"},
    };
    for (const auto& [formato, esperado] : casos)
        EXPECT_EQ(formatoConAnioCompleto(QString::fromUtf8(formato)), QString::fromUtf8(esperado)) << formato;
}

TEST(SelectorFecha, MuestraYLeeAniosDeCuatroCifras)
{
    SelectorFecha selector(nullptr);
    selector.fijarFormatoDe(QLocale(QStringLiteral("es_AR")));
    selector.setDate(QDate(1996, 3, 5));
    EXPECT_EQ(selector.text(), "5/3/1996");
    selector.setFocus();
    selector.setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(&selector, "1975");
    EXPECT_EQ(selector.date(), QDate(1975, 3, 5));
}

} // namespace
