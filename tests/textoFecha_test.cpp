#include "regionales.h"
#include "textoFecha.h"

#include <gtest/gtest.h>

namespace {

ConfiguracionRegional regionalMarcaAntes()
{
    ConfiguracionRegional r;
    r.patronFechaCorta = "yyyy/M/d";
    r.horaConCero = false;
    r.reloj24 = false;
    r.textoAM = "上午";
    r.textoPM = "下午";
    r.marcaAntesDeLaHora = true;
    return r;
}

ConfiguracionRegional regionalConNombres()
{
    ConfiguracionRegional r = regionalInglesEstadosUnidos();
    r.patronFechaCorta = "d MMM yyyy"; // the picture of Qt's C locale
    r.reloj24 = true;
    r.horaConCero = true;
    return r;
}

ConfiguracionRegional regionalConDiaYPunto()
{
    ConfiguracionRegional r = regionalInglesEstadosUnidos();
    r.patronFechaCorta = "ddd dd/MM/yy";
    r.separadorFecha = ".";
    return r;
}

struct CasoTexto {
    const char* nombre;
    ConfiguracionRegional (*regional)();
    CamposFecha campos;
    const char* texto;
};

void PrintTo(const CasoTexto& caso, std::ostream* salida)
{
    *salida << caso.texto;
}

class TextoFechaTest : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoFechaTest, EscribeYLeeElMismoValor)
{
    const ConfiguracionRegional regional = GetParam().regional();
    const auto fecha = fechaHoraDeCampos(GetParam().campos);
    ASSERT_TRUE(fecha);
    EXPECT_EQ(textoFechaHora(*fecha, regional), GetParam().texto);

    const auto leida = leerFechaHora(GetParam().texto, regional, 2026);
    ASSERT_TRUE(leida) << GetParam().texto;
    // The text keeps whole seconds only.
    EXPECT_EQ(leida->milisegundos, fecha->milisegundos - GetParam().campos.milisegundo);
}

INSTANTIATE_TEST_SUITE_P(Casos, TextoFechaTest, testing::Values(
    CasoTexto{"ArConHora", regionalEspanolArgentina, {2026, 12, 16, 14, 3, 7, 0}, "16/12/26 14:03:07"},
    CasoTexto{"ArCeroALaIzquierda", regionalEspanolArgentina, {2026, 3, 5, 9, 5, 0, 0}, "5/3/26 09:05:00"},
    CasoTexto{"ArMedianoche", regionalEspanolArgentina, {2026, 3, 5, 0, 0, 0, 500}, "5/3/26"},
    CasoTexto{"ArUnSegundo", regionalEspanolArgentina, {2026, 3, 5, 0, 0, 1, 0}, "5/3/26 00:00:01"},
    CasoTexto{"UsTarde", regionalInglesEstadosUnidos, {2026, 12, 16, 14, 3, 7, 0}, "12/16/2026 2:03:07 PM"},
    CasoTexto{"UsMediaNoche", regionalInglesEstadosUnidos, {2026, 12, 16, 0, 30, 0, 0}, "12/16/2026 12:30:00 AM"},
    CasoTexto{"UsMediodia", regionalInglesEstadosUnidos, {2026, 12, 16, 12, 0, 0, 0}, "12/16/2026 12:00:00 PM"},
    CasoTexto{"UsManana", regionalInglesEstadosUnidos, {2026, 1, 2, 9, 5, 0, 0}, "1/2/2026 9:05:00 AM"},
    CasoTexto{"MarcaAntes", regionalMarcaAntes, {2026, 12, 16, 21, 5, 0, 0}, "2026/12/16 下午 9:05:00"},
    CasoTexto{"NombreDeMes", regionalConNombres, {2026, 3, 5, 14, 3, 7, 0}, "5 Mar 2026 14:03:07"},
    CasoTexto{"NombreDeMesMedianoche", regionalConNombres, {2026, 9, 30, 0, 0, 0, 0}, "30 Sep 2026"},
    CasoTexto{"NombreDeDiaYSeparador", regionalConDiaYPunto, {2026, 3, 5, 0, 0, 0, 0}, "Thu 05.03.26"},
    CasoTexto{"AnioAnterior1900", regionalEspanolArgentina, {1976, 1, 1, 0, 0, 0, 0}, "1/1/76"}),
    [](const testing::TestParamInfo<CasoTexto>& info) { return std::string(info.param.nombre); });

TEST(LeerFechaHora, AnioDeDosCifrasEnLaVentanaDeCincuentaAnios)
{
    const ConfiguracionRegional ar = regionalEspanolArgentina();
    EXPECT_EQ(camposDe(*leerFechaHora("1/1/75", ar, 2026)).anio, 2075);
    EXPECT_EQ(camposDe(*leerFechaHora("1/1/76", ar, 2026)).anio, 1976);
    EXPECT_EQ(camposDe(*leerFechaHora("1/1/0026", ar, 2026)).anio, 26);
    EXPECT_EQ(camposDe(*leerFechaHora("1/1/2026", ar, 2026)).anio, 2026);
}

TEST(LeerFechaHora, TextosQueNoSeLeen)
{
    const ConfiguracionRegional ar = regionalEspanolArgentina();
    const ConfiguracionRegional us = regionalInglesEstadosUnidos();
    for (const char* texto : {"", "abc", "32/1/26", "29/2/26", "5/13/26", "5-3-26", "5/3/26 25:00:00",
                              "5/3/26 14:60:00", "5/3/26 basura", "5/3/26 14"})
        EXPECT_FALSE(leerFechaHora(texto, ar, 2026)) << texto;
    EXPECT_FALSE(leerFechaHora("12/16/2026 13:00:00 PM", us, 2026));
    EXPECT_FALSE(leerFechaHora("12/16/2026 0:10:00 AM", us, 2026));
    // Texts written with other settings do not read (or read as another date).
    EXPECT_FALSE(leerFechaHora("12/16/2026 2:03:07 PM", ar, 2026));
}

TEST(LeerFechaHora, TextoTrasLaHoraSeIgnoraYLosSegundosPuedenFaltar)
{
    const ConfiguracionRegional ar = regionalEspanolArgentina();
    const auto conResto = leerFechaHora("5/3/26 14:03:07 resto", ar, 2026);
    const auto sinSegundos = leerFechaHora("5/3/26 14:03", ar, 2026);
    ASSERT_TRUE(conResto && sinSegundos);
    EXPECT_EQ(camposDe(*conResto).segundo, 7);
    EXPECT_EQ(camposDe(*sinSegundos).minuto, 3);
    const auto minusculas = leerFechaHora("12/16/2026 2:03:07 pm", regionalInglesEstadosUnidos(), 2026);
    ASSERT_TRUE(minusculas);
    EXPECT_EQ(camposDe(*minusculas).hora, 14);
}

} // namespace
