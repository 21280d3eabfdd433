#pragma once
// Instants, local date-time values and the conversions between them.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// A point in time: seconds and nanoseconds since 1970-01-01 00:00 UTC.
struct Instante {
    std::int64_t segundos = 0;
    std::int32_t nanos = 0; // 0 to 999999999
    friend auto operator<=>(Instante, Instante) = default;
};

// Whole days between two instants, in either direction, truncated toward zero.
std::int64_t diasEntre(Instante a, Instante b);

// A local date and time: milliseconds since 1899-12-30 00:00 (day 0 of the
// date-time value), so whole days and the time of day are exact.
struct FechaHora {
    std::int64_t milisegundos = 0;
    friend bool operator==(FechaHora, FechaHora) = default;
};

constexpr std::int64_t milisegundosPorDia = 86400000;

struct CamposFecha {
    int anio = 0, mes = 0, dia = 0;
    int hora = 0, minuto = 0, segundo = 0, milisegundo = 0;
};

// Calendar fields to a date-time value; nothing for a date outside 1-9999 or
// a field out of range.
std::optional<FechaHora> fechaHoraDeCampos(const CamposFecha& campos);

CamposFecha camposDe(FechaHora fecha);

// Whole day number (floor), and the weekday with 0 = Sunday.
std::int64_t diaDe(FechaHora fecha);
int diaDeSemana(FechaHora fecha);

// A file's time stamp as local date-time, with the time-zone offset in force
// at that instant; nothing when it has no valid local date (years 1 to 9999).
std::optional<FechaHora> fechaArchivo(Instante sello);

// fechaArchivo for the many stamps of one search. The offset from UTC found
// for a stamp serves the other stamps of its UTC hour when it is the same at
// the hour's first and last second: offsets change months apart, never twice
// within an hour. An hour whose offset changes (or holds a leap second) goes
// through fechaArchivo stamp by stamp.
class FechasDeArchivo {
public:
    std::optional<FechaHora> operator()(Instante sello);

private:
    struct Hora {
        std::int64_t numero = INT64_MIN;     // hours since 1970, UTC
        std::optional<std::int64_t> desfase; // seconds; nothing when it changes within the hour
    };
    // By hour number, modulo the size: room for two years of hours.
    std::vector<Hora> horas_;
};

// The current instant of the system clock.
Instante instanteActual();

// The instant of a point of the system clock.
Instante instanteDe(std::chrono::system_clock::time_point momento);

// The local midnight that starts a calendar day, by the time-zone rules in
// force that day; nothing for a date that does not exist.
std::optional<Instante> inicioDelDia(int anio, int mes, int dia);
