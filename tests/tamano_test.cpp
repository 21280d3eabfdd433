/*
 * Checks formatearTamano: sizes up to 1024 stay in bytes, and anything above moves to KB, MB or GB
 * with at most two decimals and the given separator.
 */
#include "tamano.h"

#include <gtest/gtest.h>

namespace {

struct CasoTamano {
    std::int64_t bytes;
    const char* texto;
};

void PrintTo(const CasoTamano& caso, std::ostream* salida)
{
    *salida << caso.bytes;
}

class TamanoTest : public testing::TestWithParam<CasoTamano> {};

TEST_P(TamanoTest, TextoConComaDecimal)
{
    EXPECT_EQ(formatearTamano(GetParam().bytes, ","), GetParam().texto);
}

// 0 gives no number at all, and exactly 1024 of a unit stays in the smaller unit. 1048575 rounds
// to "1024 KB" because the unit is picked before rounding.
INSTANTIATE_TEST_SUITE_P(Casos, TamanoTest, testing::Values(
    CasoTamano{0, " bytes"},
    CasoTamano{1, "1 bytes"},
    CasoTamano{512, "512 bytes"},
    CasoTamano{1024, "1024 bytes"},
    CasoTamano{1025, "1 KB"},
    CasoTamano{1029, "1 KB"},
    CasoTamano{1035, "1,01 KB"},
    CasoTamano{1152, "1,13 KB"},   // 1.125 exactly: half goes away from zero
    CasoTamano{1408, "1,38 KB"},   // 1.375
    CasoTamano{1536, "1,5 KB"},
    CasoTamano{2176, "2,13 KB"},   // 2.125
    CasoTamano{10240, "10 KB"},
    CasoTamano{1048575, "1024 KB"}, // unit chosen before rounding
    CasoTamano{1048576, "1024 KB"},
    CasoTamano{1048577, "1 MB"},
    CasoTamano{1179648, "1,13 MB"}, // 1.125
    CasoTamano{1073741824, "1024 MB"},
    CasoTamano{1073741825, "1 GB"},
    CasoTamano{1610612736, "1,5 GB"},
    CasoTamano{5368709120 + 1, "5 GB"},
    CasoTamano{2199023255552, "2048 GB"}, // 2 TiB: no unit above GB
    CasoTamano{INT64_MAX, "8589934592 GB"},
    CasoTamano{-1536, "-1536 bytes"}));

TEST(Tamano, UsaElSeparadorDado)
{
    EXPECT_EQ(formatearTamano(1536, "."), "1.5 KB");
    // The separator is used as given, even when it is a multi-byte character.
    EXPECT_EQ(formatearTamano(1536, "٫"), "1٫5 KB");
}

} // namespace
