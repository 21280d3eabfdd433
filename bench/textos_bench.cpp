// Cost of the texts built for every listed row.
#include "regionales.h"
#include "tamano.h"
#include "textoFecha.h"

#include <benchmark/benchmark.h>

namespace {

void BM_formatearTamano(benchmark::State& estado)
{
    std::int64_t bytes = 123456789;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(formatearTamano(bytes, ","));
        bytes += 4097;
    }
}
BENCHMARK(BM_formatearTamano);

void BM_textoFechaHora(benchmark::State& estado)
{
    const ConfiguracionRegional regional = regionalEspanolArgentina();
    FechaHora fecha = *fechaHoraDeCampos({2026, 12, 16, 14, 3, 7, 0});
    for (auto _ : estado) {
        benchmark::DoNotOptimize(textoFechaHora(fecha, regional));
        fecha.milisegundos += 61001;
    }
}
BENCHMARK(BM_textoFechaHora);

void BM_fechaArchivo(benchmark::State& estado)
{
    Instante sello{1'800'000'000, 0};
    for (auto _ : estado) {
        benchmark::DoNotOptimize(fechaArchivo(sello));
        sello.segundos += 3607;
    }
}
BENCHMARK(BM_fechaArchivo);

// The search's conversion, which keeps each hour's offset, on stamps spread
// over a year as a tree's files are.
void BM_FechasDeArchivo(benchmark::State& estado)
{
    FechasDeArchivo fechas;
    std::int64_t paso = 0;
    for (auto _ : estado) {
        paso = (paso * 6364136223846793005 + 1442695040888963407) & 0x7fffffffffff;
        benchmark::DoNotOptimize(fechas(Instante{1'800'000'000 + paso % (365 * 86400), 0}));
    }
}
BENCHMARK(BM_FechasDeArchivo);

} // namespace
