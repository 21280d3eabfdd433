/*
 * Converts between Instante (UTC seconds and nanoseconds) and FechaHora (local milliseconds from
 * 1899-12-30) with the std::chrono calendar types and the C library's localtime_r and mktime.
 * fechaArchivo converts one stamp through localtime_r; FechasDeArchivo keeps the UTC offset of
 * each UTC hour in a fixed table of slots and falls back to fechaArchivo where that offset is
 * unknown or the stamp lies far outside the years 1 to 9999.
 */
#include "fechaHora.h"

#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

// Day 0 of the date-time value.
constexpr sys_days diaCero = sys_days{year{1899} / December / 30};
// Negative: 1899-12-30 is 25569 days before 1970-01-01.
constexpr std::int64_t diaCeroDesde1970 = diaCero.time_since_epoch().count();

// Days from 1970-01-01 to a proleptic Gregorian date.
constexpr std::int64_t diasDesdeCivil(int anio, int mes, int dia)
{
    return sys_days{year{anio} / static_cast<unsigned>(mes) / static_cast<unsigned>(dia)}.time_since_epoch().count();
}

} // namespace

std::int64_t diasEntre(Instante a, Instante b)
{
    // The difference as whole seconds plus nanoseconds in [0, 1e9).
    std::int64_t segundos = a.segundos - b.segundos;
    // Borrowing a second keeps nanos in [0, 1e9): a = {5 s, 100 ns}, b = {3 s, 200 ns} gives 1 s
    // and 999999900 ns.
    std::int64_t nanos = a.nanos - b.nanos;
    if (nanos < 0) {
        --segundos;
        nanos += 1000000000;
    }
    // Whole seconds of the absolute difference.
    const std::int64_t enteros = segundos >= 0 ? segundos : (nanos > 0 ? -segundos - 1 : -segundos);
    return enteros / 86400;
}

std::optional<FechaHora> fechaHoraDeCampos(const CamposFecha& c)
{
    // Day 31 passes here for every month; fecha.ok() below rejects a day the month lacks, such as
    // February 30.
    if (c.anio < 1 || c.anio > 9999 || c.mes < 1 || c.mes > 12 || c.dia < 1 || c.dia > 31 || c.hora < 0 || c.hora > 23
        || c.minuto < 0 || c.minuto > 59 || c.segundo < 0 || c.segundo > 59 || c.milisegundo < 0 || c.milisegundo > 999)
        return std::nullopt;
    const year_month_day fecha{year{c.anio}, month{static_cast<unsigned>(c.mes)}, day{static_cast<unsigned>(c.dia)}};
    if (!fecha.ok())
        return std::nullopt;
    const std::int64_t dia = (sys_days{fecha} - diaCero).count();
    // 13:05:09.250 gives ((13 * 60 + 5) * 60 + 9) * 1000 + 250 = 47109250.
    const std::int64_t hora = ((c.hora * 60LL + c.minuto) * 60 + c.segundo) * 1000 + c.milisegundo;
    return FechaHora{dia * milisegundosPorDia + hora};
}

std::int64_t diaDe(FechaHora fecha)
{
    // Floor, not truncation: a time 1 ms before day 0 belongs to day -1.
    return floor<days>(milliseconds{fecha.milisegundos}).count();
}

int diaDeSemana(FechaHora fecha)
{
    return static_cast<int>(weekday{diaCero + days{diaDe(fecha)}}.c_encoding());
}

CamposFecha camposDe(FechaHora fecha)
{
    const std::int64_t dia = diaDe(fecha);
    const year_month_day civil{diaCero + days{dia}};
    // Because diaDe floors, what remains is the time of day in [0, 86400000) even before day 0.
    const hh_mm_ss hora{milliseconds{fecha.milisegundos - dia * milisegundosPorDia}};
    return {
        static_cast<int>(civil.year()),
        static_cast<int>(static_cast<unsigned>(civil.month())),
        static_cast<int>(static_cast<unsigned>(civil.day())),
        static_cast<int>(hora.hours().count()),
        static_cast<int>(hora.minutes().count()),
        static_cast<int>(hora.seconds().count()),
        static_cast<int>(hora.subseconds().count()),
    };
}

std::optional<FechaHora> fechaArchivo(Instante sello)
{
    const auto segundos = static_cast<std::time_t>(sello.segundos);
    std::tm local{};
    if (localtime_r(&segundos, &local) == nullptr)
        return std::nullopt;
    CamposFecha campos;
    campos.anio = local.tm_year + 1900;
    campos.mes = local.tm_mon + 1;
    campos.dia = local.tm_mday;
    campos.hora = local.tm_hour;
    campos.minuto = local.tm_min;
    campos.segundo = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second shows as :59
    // Truncated, not rounded, so the milliseconds never reach 1000.
    campos.milisegundo = sello.nanos / 1000000;
    return fechaHoraDeCampos(campos);
}

namespace {

// Seconds of the local date and time, counted from 1970-01-01 00:00 as if
// it were UTC.
std::int64_t segundosLocales(const std::tm& local)
{
    return diasDesdeCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 + local.tm_hour * 3600
           + local.tm_min * 60 + local.tm_sec;
}

std::optional<std::int64_t> desfaseEn(std::int64_t segundos)
{
    const auto instante = static_cast<std::time_t>(segundos);
    std::tm local{};
    if (localtime_r(&instante, &local) == nullptr)
        return std::nullopt;
    return segundosLocales(local) - segundos;
}

} // namespace

std::optional<FechaHora> FechasDeArchivo::operator()(Instante sello)
{
    // Far outside the years 1 to 9999 (local offsets stay within a day)
    // fechaArchivo tells there is no date.
    constexpr std::int64_t desde = (diasDesdeCivil(1, 1, 1) - 1) * 86400;
    constexpr std::int64_t hasta = (diasDesdeCivil(10000, 1, 1) + 1) * 86400;
    if (sello.segundos < desde || sello.segundos > hasta)
        return fechaArchivo(sello);
    // 16384 slots are made on first use.
    if (horas_.empty())
        horas_.resize(16384);
    // Floor, so a stamp 1 s before 1970 is in hour -1.
    const std::int64_t numero = floor<hours>(seconds{sello.segundos}).count();
    // A negative hour wraps when cast, but 16384 divides 2^64, so each hour still lands in one
    // fixed slot; the stored numero tells which hour a slot holds.
    Hora& hora = horas_[static_cast<std::size_t>(numero) % horas_.size()];
    if (hora.numero != numero) {
        hora.numero = numero;
        const auto alEmpezar = desfaseEn(numero * 3600);
        const auto alTerminar = desfaseEn(numero * 3600 + 3599);
        // The offset is trusted for the whole hour only when it is the same at its first and last
        // second.
        hora.desfase = alEmpezar && alEmpezar == alTerminar ? alEmpezar : std::nullopt;
    }
    if (!hora.desfase)
        return fechaArchivo(sello);
    // The local time as a date-time value, within the years 1 to 9999.
    constexpr std::int64_t primero = (diasDesdeCivil(1, 1, 1) - diaCeroDesde1970) * milisegundosPorDia;
    constexpr std::int64_t limite = (diasDesdeCivil(10000, 1, 1) - diaCeroDesde1970) * milisegundosPorDia;
    // Local seconds counted from day 0: a stamp at 0 with offset 3600 gives 0 + 3600 + 25569 *
    // 86400 = 2209165200.
    const std::int64_t segundos = sello.segundos + *hora.desfase - diaCeroDesde1970 * 86400;
    const FechaHora fecha{segundos * 1000 + sello.nanos / 1000000};
    // The same range fechaHoraDeCampos accepts, years 1 to 9999.
    if (fecha.milisegundos < primero || fecha.milisegundos >= limite)
        return std::nullopt;
    return fecha;
}

Instante instanteActual()
{
    timespec ahora{};
    clock_gettime(CLOCK_REALTIME, &ahora);
    return Instante{ahora.tv_sec, static_cast<std::int32_t>(ahora.tv_nsec)};
}

Instante instanteDe(std::chrono::system_clock::time_point momento)
{
    const auto nanos = duration_cast<nanoseconds>(momento.time_since_epoch()).count();
    // Floor division, so 1 ns before 1970 gives -1 s and 999999999 ns rather than a negative
    // nanosecond count.
    const std::int64_t segundos = nanos / 1000000000 - (nanos % 1000000000 < 0 ? 1 : 0);
    return Instante{segundos, static_cast<std::int32_t>(nanos - segundos * 1000000000)};
}

std::optional<Instante> inicioDelDia(int anio, int mes, int dia)
{
    // Checks the date alone, with the time fields zero.
    if (!fechaHoraDeCampos({anio, mes, dia}))
        return std::nullopt;
    std::tm local{};
    local.tm_year = anio - 1900;
    local.tm_mon = mes - 1;
    local.tm_mday = dia;
    local.tm_isdst = -1; // whatever is in force that day
    const std::time_t segundos = std::mktime(&local);
    if (segundos == static_cast<std::time_t>(-1))
        return std::nullopt;
    return Instante{segundos, 0};
}
