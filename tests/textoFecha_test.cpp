/*
 * Checks that a date-time built from fields is written as text under a regional configuration,
 * both returned whole and appended to an existing string. Each case pairs a configuration factory
 * with fields and the expected text. Three local factories cover patterns and marks that the
 * shared ones lack.
 */
#include "regionales.h"
#include "textoFecha.h"

#include <gtest/gtest.h>

namespace {

// A 12-hour clock with no leading zero and the AM/PM mark before the hour, so hour 21 is written
// as the PM mark followed by 9:05:00.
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
    // US settings with a month-name pattern and a zero-padded 24-hour clock, so hour 14 stays 14
    // and no mark follows it.
    ConfiguracionRegional r = regionalInglesEstadosUnidos();
    r.patronFechaCorta = "d MMM yyyy"; // the picture of Qt's C locale
    r.reloj24 = true;
    r.horaConCero = true;
    return r;
}

ConfiguracionRegional regionalConDiaYPunto()
{
    ConfiguracionRegional r = regionalInglesEstadosUnidos();
    // ddd gives the day's short name, and the slashes in the pattern are written with the
    // separator set next, giving 05.03.26.
    r.patronFechaCorta = "ddd dd/MM/yy";
    r.separadorFecha = ".";
    return r;
}

struct CasoTexto {
    const char* nombre;
    // A factory rather than a value, so each case builds its configuration when the test runs.
    ConfiguracionRegional (*regional)();
    CamposFecha campos;
    const char* texto;
};

void PrintTo(const CasoTexto& caso, std::ostream* salida)
{
    *salida << caso.texto;
}

class TextoFechaTest : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoFechaTest, TextoEscrito)
{
    const ConfiguracionRegional regional = GetParam().regional();
    const auto fecha = fechaHoraDeCampos(GetParam().campos);
    // ASSERT stops the test before the dereferences below if the fields do not form a valid
    // date-time.
    ASSERT_TRUE(fecha);
    EXPECT_EQ(textoFechaHora(*fecha, regional), GetParam().texto);
    // Added at the end of a text, the same.
    std::string texto = "x";
    agregarFechaHora(texto, *fecha, regional);
    EXPECT_EQ(texto, "x" + std::string(GetParam().texto));
}

// At midnight with zero seconds only the date is written, even with 500 ms set; one second later
// the time returns. On the US clock, hour 0 is 12 AM and hour 12 is 12 PM. Two-digit patterns keep
// the last two digits of any year, and yyyy pads year 26 to 0026.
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
    CasoTexto{"UsUnSegundoAntesDeMedianoche", regionalInglesEstadosUnidos, {2026, 12, 31, 23, 59, 59, 999},
              "12/31/2026 11:59:59 PM"},
    CasoTexto{"AnioAnterior1900", regionalEspanolArgentina, {1976, 1, 1, 0, 0, 0, 0}, "1/1/76"},
    CasoTexto{"AnioDe2075EnDosCifras", regionalEspanolArgentina, {2075, 1, 1, 0, 0, 0, 0}, "1/1/75"},
    CasoTexto{"AnioDeDosCifrasEnCuatro", regionalInglesEstadosUnidos, {26, 1, 1, 0, 0, 0, 0}, "1/1/0026"},
    CasoTexto{"AntesDel1900", regionalConDiaYPunto, {1850, 2, 28, 6, 0, 0, 0}, "Thu 28.02.50 6:00:00 AM"},
    CasoTexto{"Bisiesto", regionalConNombres, {2024, 2, 29, 0, 0, 0, 0}, "29 Feb 2024"}),
    [](const testing::TestParamInfo<CasoTexto>& info) { return std::string(info.param.nombre); });

} // namespace
