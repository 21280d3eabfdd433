/*
 * Checks that configuracionRegionalDe turns a QLocale into the ConfiguracionRegional fields used
 * to write dates and times, and that textoFechaHora produces the expected text from those fields.
 * The fixed tests look at single fields for a few regions. The parameterised suite HoraDeLaRegion
 * takes one CasoHora per region: it compares the separator, the clock, where the mark goes, the
 * leading zero and the AM/PM texts, then writes one fixed instant. TextosEscritosEnCadaRegion
 * writes three instants for each region. Each locale is built from its name, so the results follow
 * the locale data of the Qt in use.
 */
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
    // mesesLargos is indexed from zero, so index 11 is the twelfth month.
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
    // diasCortos starts at Sunday, at index 0.
    EXPECT_EQ(r.diasCortos[0], "Sun");
}

TEST(RegionalQt, SeparadoresYMarcaDeOtrasRegiones)
{
    const ConfiguracionRegional de = configuracionRegionalDe(QLocale("de_DE"));
    // The pattern keeps slashes while the region separates with dots. In the texts test below,
    // "dd/MM/yy" with separadorFecha "." gives "02.01.26", so each slash in the pattern is written
    // as separadorFecha.
    EXPECT_EQ(de.patronFechaCorta, "dd/MM/yy");
    EXPECT_EQ(de.separadorFecha, ".");
    const ConfiguracionRegional zh = configuracionRegionalDe(QLocale("zh_CN"));
    EXPECT_TRUE(zh.reloj24);
    const ConfiguracionRegional c = configuracionRegionalDe(QLocale::c());
    // The C locale gets the month's short name and a four-digit year, as the C row in the texts
    // test shows.
    EXPECT_EQ(c.patronFechaCorta, "d MMM yyyy");
}

// What each region's time picture gives: the separator stands only where the
// picture has punctuation between hours and minutes, and the AM/PM mark
// ("a", "A") or the day period ("B") makes a 12-hour clock.
struct CasoHora {
    const char* region;
    const char* separador;
    bool reloj24;
    bool marcaAntes;
    bool horaConCero;
    const char* textoAM;
    const char* textoPM;
    const char* texto; // 2026-12-16 09:05:07
};

// Lets gtest name a failing case by its region instead of printing the struct as raw bytes.
void PrintTo(const CasoHora& caso, std::ostream* salida)
{
    *salida << caso.region;
}

class HoraDeLaRegion : public testing::TestWithParam<CasoHora> {};

TEST_P(HoraDeLaRegion, SeparadorRelojYMarcas)
{
    const CasoHora& caso = GetParam();
    // fromLatin1 is enough because every region name is plain ASCII.
    const ConfiguracionRegional r = configuracionRegionalDe(QLocale(QString::fromLatin1(caso.region)));
    EXPECT_EQ(r.separadorHora, caso.separador);
    EXPECT_EQ(r.reloj24, caso.reloj24);
    EXPECT_EQ(r.marcaAntesDeLaHora, caso.marcaAntes);
    EXPECT_EQ(r.horaConCero, caso.horaConCero);
    EXPECT_EQ(r.textoAM, caso.textoAM);
    EXPECT_EQ(r.textoPM, caso.textoPM);
    // Dereferenced without a check: the test relies on these fields forming a valid instant.
    const FechaHora fecha = *fechaHoraDeCampos({2026, 12, 16, 9, 5, 7, 0});
    EXPECT_EQ(textoFechaHora(fecha, r), caso.texto);
}

// A row with reloj24 false and marcaAntes false puts the mark after the time (es_CO, es_US); one
// with marcaAntes true puts it before the hour (ko_KR, zh_TW). horaConCero decides between "09"
// and "9" for hour 9. The last argument names each instantiation by its region. This works because
// the codes hold only letters and underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Regiones, HoraDeLaRegion,
    testing::Values(
        // Words between the fields ("HH 'h' mm", "H時mm分", "AP h시 m분", ...).
        CasoHora{"fr_CA", ":", true, false, true, "a.m.", "p.m.", "2026-12-16 09:05:07"},
        CasoHora{"ja_JP", ":", true, false, false, "午前", "午後", "2026/12/16 9:05:07"},
        CasoHora{"ko_KR", ":", false, true, false, "오전", "오후", "26. 12. 16. 오전 9:05:07"},
        CasoHora{"th_TH", ":", true, false, false, "ก่อนเที่ยง", "หลังเที่ยง", "16/12/26 9:05:07"},
        CasoHora{"lo_LA", ":", true, false, false, "ກ່ອນທ່ຽງ", "ຫຼັງທ່ຽງ", "16/12/2026 9:05:07"},
        // "Bh:mm:ss": the day period before the hour.
        CasoHora{"zh_TW", ":", false, true, false, "上午", "下午", "2026/12/16 上午 9:05:07"},
        // "H-'a' 'horo' 'kaj' m:ss": the quoted "a" is a word, not the mark.
        CasoHora{"eo", ":", true, false, false, "atm", "ptm", "26-12-16 9:05:07"},
        CasoHora{"fi_FI", ".", true, false, false, "ap.", "ip.", "16.12.2026 9.05.07"},
        CasoHora{"es_AR", ":", true, false, true, "a.\u00A0m.", "p.\u00A0m.", "16/12/26 09:05:07"},
        CasoHora{"es_ES", ":", true, false, false, "a.\u00A0m.", "p.\u00A0m.", "16/12/26 9:05:07"},
        CasoHora{"es_MX", ":", true, false, true, "a.\u00A0m.", "p.\u00A0m.", "16/12/26 09:05:07"},
        CasoHora{"es_CO", ":", false, false, false, "a.\u00A0m.", "p.\u00A0m.", "16/12/26 9:05:07 a.\u00A0m."},
        CasoHora{"es_US", ":", false, false, false, "a.\u00A0m.", "p.\u00A0m.", "16/12/2026 9:05:07 a.\u00A0m."}),
    [](const testing::TestParamInfo<CasoHora>& info) { return std::string(info.param.region); });

// The texts written with each region's settings: midnight gives the date
// alone, the first hour after midnight and noon follow the region's clock.
struct CasoTextos {
    const char* region;
    const char* medianoche; // 2026-01-02 00:00:00
    const char* madrugada;  // 1999-09-30 00:30:05
    const char* mediodia;   // 2040-05-31 12:00:01
};

TEST(RegionalQt, TextosEscritosEnCadaRegion)
{
    const CasoTextos casos[] = {
        {"es_AR", "2/1/26", "30/9/99 00:30:05", "31/5/40 12:00:01"},
        {"en_US", "1/2/26", "9/30/99 12:30:05 AM", "5/31/40 12:00:01 PM"},
        {"C", "2 Jan 2026", "30 Sep 1999 00:30:05", "31 May 2040 12:00:01"},
        {"de_DE", "02.01.26", "30.09.99 00:30:05", "31.05.40 12:00:01"},
        {"ja_JP", "2026/01/02", "1999/09/30 0:30:05", "2040/05/31 12:00:01"},
        {"zh_CN", "2026/1/2", "1999/9/30 00:30:05", "2040/5/31 12:00:01"},
        {"ar_EG", "2\u200F/1\u200F/2026", "30\u200F/9\u200F/1999 12:30:05 ص", "31\u200F/5\u200F/2040 12:00:01 م"},
        {"fr_FR", "02/01/2026", "30/09/1999 00:30:05", "31/05/2040 12:00:01"},
        {"ko_KR", "26. 1. 2.", "99. 9. 30. 오전 12:30:05", "40. 5. 31. 오후 12:00:01"},
        {"ru_RU", "02.01.2026", "30.09.1999 00:30:05", "31.05.2040 12:00:01"},
        {"fr_CA", "2026-01-02", "1999-09-30 00:30:05", "2040-05-31 12:00:01"},
        {"th_TH", "2/1/26", "30/9/99 0:30:05", "31/5/40 12:00:01"},
        {"lo_LA", "2/1/2026", "30/9/1999 0:30:05", "31/5/2040 12:00:01"},
        {"zh_TW", "2026/1/2", "1999/9/30 上午 12:30:05", "2040/5/31 下午 12:00:01"},
        {"es_US", "2/1/2026", "30/9/1999 12:30:05 a.\u00A0m.", "31/5/2040 12:00:01 p.\u00A0m."},
        {"fi_FI", "2.1.2026", "30.9.1999 0.30.05", "31.5.2040 12.00.01"},
        {"eo", "26-01-02", "99-09-30 0:30:05", "40-05-31 12:00:01"},
    };
    // The instants cover hour zero with zero minutes and seconds, where only the date is written;
    // a time within hour zero; and noon. On a 12-hour clock, hour zero shows as 12 with the AM
    // mark. For example, en_US writes 00:30:05 as "12:30:05 AM", while es_AR keeps "00:30:05".
    const FechaHora medianoche = *fechaHoraDeCampos({2026, 1, 2, 0, 0, 0, 0});
    const FechaHora madrugada = *fechaHoraDeCampos({1999, 9, 30, 0, 30, 5, 0});
    const FechaHora mediodia = *fechaHoraDeCampos({2040, 5, 31, 12, 0, 1, 0});
    for (const CasoTextos& caso : casos) {
        const ConfiguracionRegional r = configuracionRegionalDe(QLocale(QString::fromLatin1(caso.region)));
        // The region is streamed into each failure message because the loop has no SCOPED_TRACE.
        EXPECT_EQ(textoFechaHora(medianoche, r), caso.medianoche) << caso.region;
        EXPECT_EQ(textoFechaHora(madrugada, r), caso.madrugada) << caso.region;
        EXPECT_EQ(textoFechaHora(mediodia, r), caso.mediodia) << caso.region;
    }
}

} // namespace
