#include "fechaHora.h"
#include "fechaIso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t dia = 86400;

struct CasoDias {
    Instante a, b;
    std::int64_t dias;
};

void PrintTo(const CasoDias& caso, std::ostream* salida)
{
    *salida << caso.a.segundos - caso.b.segundos << "s";
}

class DiasEntreTest : public testing::TestWithParam<CasoDias> {};

TEST_P(DiasEntreTest, TruncaLaDiferenciaAbsoluta)
{
    EXPECT_EQ(diasEntre(GetParam().a, GetParam().b), GetParam().dias);
    EXPECT_EQ(diasEntre(GetParam().b, GetParam().a), GetParam().dias);
}

constexpr std::int64_t ahora = 1'800'000'000;

INSTANTIATE_TEST_SUITE_P(Casos, DiasEntreTest, testing::Values(
    CasoDias{{ahora, 0}, {ahora, 0}, 0},
    CasoDias{{ahora, 0}, {ahora - 7 * dia - 23 * 3600, 0}, 7},
    CasoDias{{ahora, 0}, {ahora - 7 * dia, -0}, 7},
    CasoDias{{ahora, 500'000'000}, {ahora - 7 * dia, 0}, 7},       // 7 days and half a second
    CasoDias{{ahora, 0}, {ahora - 8 * dia, 0}, 8},
    CasoDias{{ahora, 0}, {ahora - 8 * dia, 1}, 7},                  // one nanosecond short of 8 days
    CasoDias{{ahora, 999'999'999}, {ahora - dia, 0}, 1},
    CasoDias{{-ahora, 0}, {ahora, 0}, 2 * ahora / dia}));

TEST(FechaHora, CamposIdaYVuelta)
{
    const CamposFecha casos[] = {
        {1899, 12, 30, 0, 0, 0, 0}, {1900, 1, 1, 0, 0, 0, 0},   {2026, 12, 16, 12, 34, 56, 789},
        {1800, 3, 1, 23, 59, 59, 999}, {2024, 2, 29, 6, 0, 0, 0}, {9999, 12, 31, 0, 0, 0, 1},
    };
    for (const CamposFecha& c : casos) {
        const auto fecha = fechaHoraDeCampos(c);
        ASSERT_TRUE(fecha) << c.anio << "-" << c.mes << "-" << c.dia;
        const CamposFecha vuelta = camposDe(*fecha);
        EXPECT_EQ(std::tie(vuelta.anio, vuelta.mes, vuelta.dia, vuelta.hora, vuelta.minuto, vuelta.segundo,
                           vuelta.milisegundo),
                  std::tie(c.anio, c.mes, c.dia, c.hora, c.minuto, c.segundo, c.milisegundo));
    }
    EXPECT_EQ(fechaHoraDeCampos({1899, 12, 30, 0, 0, 0, 0})->milisegundos, 0);
    EXPECT_EQ(fechaHoraDeCampos({1900, 1, 1, 12, 0, 0, 0})->milisegundos, 2 * milisegundosPorDia + milisegundosPorDia / 2);
}

TEST(FechaHora, CamposFueraDeRango)
{
    EXPECT_FALSE(fechaHoraDeCampos({2026, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(fechaHoraDeCampos({10000, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(fechaHoraDeCampos({0, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(fechaHoraDeCampos({2026, 13, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(fechaHoraDeCampos({2026, 1, 1, 24, 0, 0, 0}));
}

TEST(FechaHora, DiaDeSemana)
{
    EXPECT_EQ(diaDeSemana(*fechaHoraDeCampos({2026, 12, 16, 10, 0, 0, 0})), 3); // Wednesday
    EXPECT_EQ(diaDeSemana(*fechaHoraDeCampos({1899, 12, 30, 0, 0, 0, 0})), 6); // Saturday
    EXPECT_EQ(diaDeSemana(*fechaHoraDeCampos({1899, 12, 24, 0, 0, 0, 0})), 0); // Sunday, before day 0
}

// The time zone TZ names while it lives; the one before afterwards.
class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona)
    {
        if (const char* tz = std::getenv("TZ"))
            anterior_ = tz;
        cambiar(zona);
    }
    ~ZonaHoraria()
    {
        if (anterior_)
            setenv("TZ", anterior_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void cambiar(const char* zona)
    {
        setenv("TZ", zona, 1);
        tzset();
    }

private:
    std::optional<std::string> anterior_;
};

// Runs with a fixed time zone that changes its offset in summer.
class FechaArchivoTest : public testing::Test {
private:
    ZonaHoraria zona_{"Europe/Madrid"};
};

TEST_F(FechaArchivoTest, UsaElDesfaseVigenteEnLaFechaDelArchivo)
{
    // 2026-01-15 10:00 UTC is 11:00 in winter; 2026-07-01 10:00 UTC is 12:00 in summer.
    const auto invierno = fechaArchivo({1768471200, 0});
    const auto verano = fechaArchivo({1782900000, 0});
    ASSERT_TRUE(invierno && verano);
    EXPECT_EQ(camposDe(*invierno).hora, 11);
    EXPECT_EQ(camposDe(*verano).hora, 12);
}

TEST_F(FechaArchivoTest, ConservaLosMilisegundos)
{
    const auto fecha = fechaArchivo({1768471200, 123'999'999});
    ASSERT_TRUE(fecha);
    EXPECT_EQ(camposDe(*fecha).milisegundo, 123);
}

TEST_F(FechaArchivoTest, SinFechaValidaMasAllaDelAnio9999)
{
    EXPECT_FALSE(fechaArchivo({253402300800, 0})); // 10000-01-01 UTC
    EXPECT_FALSE(fechaArchivo({INT64_MAX, 0}));
    EXPECT_TRUE(fechaArchivo({0, 0}));
}

// The search's conversion gives what fechaArchivo gives, stamp for stamp,
// across changes of offset: summer time, a change of 30 minutes (Lord Howe),
// an offset of 5:45 (Kathmandu), leap seconds (right/UTC), the year limits.
TEST(FechasDeArchivo, IgualQueFechaArchivoEnCadaZona)
{
    ZonaHoraria zonaHoraria("UTC");
    for (const char* zona : {"Europe/Madrid", "Australia/Lord_Howe", "Asia/Kathmandu", "right/UTC"}) {
        zonaHoraria.cambiar(zona);
        FechasDeArchivo fechas;
        std::vector<Instante> sellos{{0, 0}, {-1, 999'999'999}, {253402300799, 999'999'999}, {253402300800, 0},
                                     {-62135596800, 0}, {-62135596801, 0}, {INT64_MAX, 0}, {INT64_MIN, 0}};
        // Every 7 minutes and 13 seconds through 2026 and 2027 (twice each), and
        // every day and a bit from 1900 on.
        for (std::int64_t s = 1767225600; s < 1830297600; s += 433)
            sellos.push_back({s, static_cast<std::int32_t>(s % 1000) * 1000000});
        for (std::int64_t s = -2208988800; s < 2208988800; s += 90001)
            sellos.push_back({s, 0});
        for (const Instante& sello : sellos)
            ASSERT_EQ(fechas(sello), fechaArchivo(sello)) << zona << " " << sello.segundos;
    }
}

// ISO texts of stamps in several zones: both halves of the hour repeated
// when summer time ends, a 45-minute offset, a negative one, milliseconds
// dropped, before 1970, and local mean time (an offset with seconds).
TEST(TextoFechaIso, HoraLocalConSuDesfase)
{
    struct Caso {
        const char* zona;
        Instante sello;
        const char* texto;
    };
    const Caso casos[] = {
        {"Europe/Madrid", {1768471200, 0}, "2026-01-15T11:00:00+01:00"},
        {"Europe/Madrid", {1782900000, 0}, "2026-07-01T12:00:00+02:00"},
        {"Europe/Madrid", {1792888200, 0}, "2026-10-25T02:30:00+02:00"},
        {"Europe/Madrid", {1792891800, 0}, "2026-10-25T02:30:00+01:00"},
        {"Asia/Kathmandu", {1768471200, 0}, "2026-01-15T15:45:00+05:45"},
        {"America/Argentina/Buenos_Aires", {1768471200, 999'999'999}, "2026-01-15T07:00:00-03:00"},
        {"UTC", {-1, 500'000'000}, "1969-12-31T23:59:59+00:00"},
        {"Europe/Madrid", {-2208988800, 0}, "1900-01-01T00:00:00Z"},
    };
    ZonaHoraria zonaHoraria("UTC");
    for (const Caso& caso : casos) {
        zonaHoraria.cambiar(caso.zona);
        const auto local = fechaArchivo(caso.sello);
        ASSERT_TRUE(local) << caso.texto;
        EXPECT_EQ(textoFechaIso(caso.sello, *local), caso.texto) << caso.zona;
    }
}

// The day's local midnight, with the offset in force that day; a day that
// does not exist has none.
TEST_F(FechaArchivoTest, InicioDelDiaEsSuMedianocheLocal)
{
    EXPECT_EQ(inicioDelDia(2026, 1, 15), (Instante{1768431600, 0})); // 2026-01-14T23:00Z
    EXPECT_EQ(inicioDelDia(2026, 7, 15), (Instante{1784066400, 0})); // 2026-07-14T22:00Z
    ZonaHoraria otra("America/Argentina/Buenos_Aires");
    EXPECT_EQ(inicioDelDia(2026, 1, 15), (Instante{1768446000, 0})); // 03:00Z
    // Santiago's clocks go from 00:00 to 01:00 that day: the day starts at 04:00Z.
    otra.cambiar("America/Santiago");
    EXPECT_EQ(inicioDelDia(2026, 9, 6), (Instante{1788667200, 0}));
    EXPECT_FALSE(inicioDelDia(2026, 2, 29));
    EXPECT_FALSE(inicioDelDia(2026, 13, 1));
}

TEST(FechaHora, InstanteDeUnMomentoDelReloj)
{
    using namespace std::chrono;
    EXPECT_EQ(instanteDe(system_clock::time_point(nanoseconds(1500000000123))), (Instante{1500, 123}));
    EXPECT_EQ(instanteDe(system_clock::time_point(nanoseconds(-1))), (Instante{-1, 999999999}));
    EXPECT_LT((Instante{5, 999999999}), (Instante{6, 0}));
}

} // namespace
