#include "fechaHora.h"

#include <ctime>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t diasDesdeCivil(std::int64_t anio, unsigned mes, unsigned dia)
{
    anio -= mes <= 2;
    const std::int64_t era = (anio >= 0 ? anio : anio - 399) / 400;
    const auto anioDeEra = static_cast<unsigned>(anio - era * 400);
    const unsigned diaDelAnio = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
    const unsigned diaDeEra = anioDeEra * 365 + anioDeEra / 4 - anioDeEra / 100 + diaDelAnio;
    return era * 146097 + static_cast<std::int64_t>(diaDeEra) - 719468;
}

void civilDesdeDias(std::int64_t dias, int& anio, int& mes, int& dia)
{
    dias += 719468;
    const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
    const auto diaDeEra = static_cast<unsigned>(dias - era * 146097);
    const unsigned anioDeEra = (diaDeEra - diaDeEra / 1460 + diaDeEra / 36524 - diaDeEra / 146096) / 365;
    const unsigned diaDelAnio = diaDeEra - (365 * anioDeEra + anioDeEra / 4 - anioDeEra / 100);
    const unsigned mp = (5 * diaDelAnio + 2) / 153;
    dia = static_cast<int>(diaDelAnio - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    anio = static_cast<int>(static_cast<std::int64_t>(anioDeEra) + era * 400 + (mes <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t diaCeroDesde1970 = -25569;

std::int64_t dividirHaciaAbajo(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool esBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

int diasDelMes(int anio, int mes)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && esBisiesto(anio) ? 29 : dias[mes - 1];
}

} // namespace

std::int64_t diasEntre(Instante a, Instante b)
{
    // The difference as whole seconds plus nanoseconds in [0, 1e9).
    std::int64_t segundos = a.segundos - b.segundos;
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
    if (c.anio < 1 || c.anio > 9999 || c.mes < 1 || c.mes > 12 || c.dia < 1 || c.dia > diasDelMes(c.anio, c.mes)
        || c.hora < 0 || c.hora > 23 || c.minuto < 0 || c.minuto > 59 || c.segundo < 0 || c.segundo > 59
        || c.milisegundo < 0 || c.milisegundo > 999)
        return std::nullopt;
    const std::int64_t dia = diasDesdeCivil(c.anio, static_cast<unsigned>(c.mes), static_cast<unsigned>(c.dia))
                             - diaCeroDesde1970;
    const std::int64_t hora = ((c.hora * 60LL + c.minuto) * 60 + c.segundo) * 1000 + c.milisegundo;
    return FechaHora{dia * milisegundosPorDia + hora};
}

std::int64_t diaDe(FechaHora fecha)
{
    return dividirHaciaAbajo(fecha.milisegundos, milisegundosPorDia);
}

int diaDeSemana(FechaHora fecha)
{
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((diaDe(fecha) + 6) % 7 + 7) % 7);
}

CamposFecha camposDe(FechaHora fecha)
{
    CamposFecha c;
    const std::int64_t dia = diaDe(fecha);
    std::int64_t resto = fecha.milisegundos - dia * milisegundosPorDia;
    civilDesdeDias(dia + diaCeroDesde1970, c.anio, c.mes, c.dia);
    c.milisegundo = static_cast<int>(resto % 1000);
    resto /= 1000;
    c.segundo = static_cast<int>(resto % 60);
    resto /= 60;
    c.minuto = static_cast<int>(resto % 60);
    c.hora = static_cast<int>(resto / 60);
    return c;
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
    campos.milisegundo = sello.nanos / 1000000;
    return fechaHoraDeCampos(campos);
}

namespace {

// Seconds of the local date and time, counted from 1970-01-01 00:00 as if
// it were UTC.
std::int64_t segundosLocales(const std::tm& local)
{
    return diasDesdeCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday))
               * 86400
           + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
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
    if (horas_.empty())
        horas_.resize(16384);
    const std::int64_t numero = dividirHaciaAbajo(sello.segundos, 3600);
    Hora& hora = horas_[static_cast<std::size_t>(numero) % horas_.size()];
    if (hora.numero != numero) {
        hora.numero = numero;
        const auto alEmpezar = desfaseEn(numero * 3600);
        const auto alTerminar = desfaseEn(numero * 3600 + 3599);
        hora.desfase = alEmpezar && alEmpezar == alTerminar ? alEmpezar : std::nullopt;
    }
    if (!hora.desfase)
        return fechaArchivo(sello);
    // The local time as a date-time value, within the years 1 to 9999.
    constexpr std::int64_t primero = (diasDesdeCivil(1, 1, 1) - diaCeroDesde1970) * milisegundosPorDia;
    constexpr std::int64_t limite = (diasDesdeCivil(10000, 1, 1) - diaCeroDesde1970) * milisegundosPorDia;
    const std::int64_t segundos = sello.segundos + *hora.desfase - diaCeroDesde1970 * 86400;
    const FechaHora fecha{segundos * 1000 + sello.nanos / 1000000};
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
