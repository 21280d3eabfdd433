#include "regionalQt.h"
#include "textoFecha.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionalQt, EspanolArgentina)
{
    const ConfiguracionRegional r = configuracionRegionalDe(QLocale("es_AR"));
    EXPECT_EQ(r.patronFechaCorta, "d/M/yy");
    EXPECT_EQ(r.separadorFecha, "/");
    EXPECT_EQ(r.separadorHora, ":");
    EXPECT_TRUE(r.reloj24);
    EXPECT_TRUE(r.horaConCero);
    EXPECT_EQ(r.separadorDecimal, ",");
    EXPECT_EQ(r.mesesLargos[11], "diciembre");
}

TEST(RegionalQt, InglesEstadosUnidos)
{
    const ConfiguracionRegional r = configuracionRegionalDe(QLocale("en_US"));
    EXPECT_EQ(r.patronFechaCorta, "M/d/yy");
    EXPECT_FALSE(r.reloj24);
    EXPECT_FALSE(r.horaConCero);
    EXPECT_FALSE(r.marcaAntesDeLaHora);
    EXPECT_EQ(r.textoPM, "PM");
    EXPECT_EQ(r.separadorDecimal, ".");
    EXPECT_EQ(r.diasCortos[0], "Sun");
}

TEST(RegionalQt, SeparadoresYMarcaDeOtrasRegiones)
{
    const ConfiguracionRegional de = configuracionRegionalDe(QLocale("de_DE"));
    EXPECT_EQ(de.patronFechaCorta, "dd/MM/yy");
    EXPECT_EQ(de.separadorFecha, ".");
    const ConfiguracionRegional zh = configuracionRegionalDe(QLocale("zh_CN"));
    EXPECT_TRUE(zh.reloj24);
    const ConfiguracionRegional c = configuracionRegionalDe(QLocale::c());
    EXPECT_EQ(c.patronFechaCorta, "d MMM yyyy");
}

// Every text written with a locale's settings reads back with them.
TEST(RegionalQt, LosTextosSeLeenEnTodasLasRegiones)
{
    const CamposFecha fechas[] = {
        {2026, 12, 16, 14, 3, 7, 0}, {2026, 1, 2, 0, 0, 0, 0}, {1999, 9, 30, 0, 30, 5, 0}, {2040, 5, 31, 12, 0, 1, 0},
    };
    const char* nombres[] = {"es_AR", "en_US", "C", "de_DE", "ja_JP", "zh_CN", "ar_EG", "fr_FR", "ko_KR", "ru_RU"};
    for (const char* nombre : nombres) {
        const ConfiguracionRegional r = configuracionRegionalDe(QLocale(nombre));
        for (const CamposFecha& campos : fechas) {
            const FechaHora fecha = *fechaHoraDeCampos(campos);
            const std::string texto = textoFechaHora(fecha, r);
            const auto leida = leerFechaHora(texto, r, 2026);
            ASSERT_TRUE(leida) << nombre << ": " << texto;
            EXPECT_EQ(leida->milisegundos, fecha.milisegundos) << nombre << ": " << texto;
        }
    }
}

} // namespace
