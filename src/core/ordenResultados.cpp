#include "ordenResultados.h"

#include "textoFecha.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

unsigned char mayuscula(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

int compararRutas(std::string_view a, std::string_view b)
{
    const std::size_t largo = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < largo; ++i) {
        if (a[i] == b[i])
            continue;
        const int diferencia = mayuscula(static_cast<unsigned char>(a[i])) - mayuscula(static_cast<unsigned char>(b[i]));
        if (diferencia != 0)
            return diferencia;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int descendente(std::int64_t a, std::int64_t b)
{
    return b < a ? -1 : (b > a ? 1 : 0);
}

} // namespace

int columnaLeidaPara(int columna)
{
    return columna == columnaTamano ? columnaBytes : columna;
}

ClaveOrden claveDe(int columna, std::string_view texto, const ConfiguracionRegional& regional, int anioActual)
{
    ClaveOrden clave;
    clave.texto = texto;
    if (columna == columnaTamano || columna == columnaBytes) {
        const char* fin = texto.data() + texto.size();
        const auto [resto, error] = std::from_chars(texto.data(), fin, clave.numero);
        clave.leida = error == std::errc() && resto == fin;
    } else if (columna == columnaModificado || columna == columnaCreado) {
        const auto fecha = leerFechaHora(texto, regional, anioActual);
        clave.leida = fecha.has_value();
        if (fecha)
            clave.numero = diaDe(*fecha);
    }
    return clave;
}

int compararFilas(int columna, const ClaveOrden& item1, const ClaveOrden& item2)
{
    if (columna == columnaArchivo)
        return compararRutas(item1.texto, item2.texto);
    if (item1.leida != item2.leida)
        return item1.leida ? -1 : 1;
    if (!item1.leida)
        return 0;
    return descendente(item1.numero, item2.numero);
}

std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna,
                                           const std::function<std::string_view(std::size_t, int)>& celda,
                                           const ConfiguracionRegional& regional, int anioActual)
{
    std::vector<ClaveOrden> claves;
    claves.reserve(filas);
    for (std::size_t fila = 0; fila < filas; ++fila)
        claves.push_back(claveDe(columna, celda(fila, columnaLeidaPara(columna)), regional, anioActual));
    std::vector<std::uint32_t> orden(filas);
    std::iota(orden.begin(), orden.end(), 0u);
    std::stable_sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compararFilas(columna, claves[a], claves[b]) < 0;
    });
    return orden;
}
