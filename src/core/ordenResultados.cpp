#include "ordenResultados.h"

#include "resumen.h"

#include <algorithm>
#include <limits>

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

// Eight bytes of a path from a position, a-z folded, as a number that orders
// as the bytes do (a path that ends early is padded with zeros, which sort
// first, as the shorter path does).
std::uint64_t ochoBytesPlegados(std::string_view texto, std::size_t desde)
{
    std::uint64_t numero = 0;
    for (std::size_t i = desde; i < desde + 8; ++i)
        numero = numero << 8 | (i < texto.size() ? mayuscula(static_cast<unsigned char>(texto[i])) : 0u);
    return numero;
}

constexpr std::uint64_t sinLeer = std::numeric_limits<std::uint64_t>::max();

// Larger numbers first, and every read number before sinLeer.
std::uint64_t ordenDescendente(std::int64_t numero)
{
    const std::uint64_t creciente = static_cast<std::uint64_t>(numero) ^ (std::uint64_t{1} << 63);
    return std::min(~creciente, sinLeer - 1);
}

// Length of the start shared by the texts of all rows in a column.
std::size_t prefijoComun(std::size_t filas, int columna, const std::function<std::string_view(std::size_t, int)>& celda)
{
    if (filas == 0)
        return 0;
    const std::string_view primero = celda(0, columna);
    std::size_t largo = primero.size();
    for (std::size_t fila = 1; fila < filas && largo > 0; ++fila) {
        const std::string_view texto = celda(fila, columna);
        std::size_t i = 0;
        while (i < largo && i < texto.size() && texto[i] == primero[i])
            ++i;
        largo = i;
    }
    return largo;
}

} // namespace

int columnaLeidaPara(int columna)
{
    return columna == columnaTamano ? columnaBytes : columna;
}

ClaveOrden claveDe(int columna, std::string_view texto, std::size_t desde)
{
    if (columna == columnaArchivo)
        return {ochoBytesPlegados(texto, desde), texto};
    const auto bytes = leerBytes(texto);
    return {bytes ? ordenDescendente(*bytes) : sinLeer, {}};
}

ClaveOrden claveDeFecha(std::optional<FechaHora> fecha)
{
    return {fecha ? ordenDescendente(diaDe(*fecha)) : sinLeer, {}};
}

int compararFilas(int columna, const ClaveOrden& item1, const ClaveOrden& item2)
{
    if (item1.orden != item2.orden)
        return item1.orden < item2.orden ? -1 : 1;
    return columna == columnaArchivo ? compararRutas(item1.texto, item2.texto) : 0;
}

std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna, const LectorDeFilas& lector)
{
    struct Elemento {
        ClaveOrden clave;
        std::uint32_t fila;
    };
    const int leida = columnaLeidaPara(columna);
    const bool porFecha = columna == columnaModificado || columna == columnaCreado;
    const std::size_t comun = columna == columnaArchivo ? prefijoComun(filas, leida, lector.texto) : 0;
    std::vector<Elemento> elementos;
    elementos.reserve(filas);
    for (std::size_t fila = 0; fila < filas; ++fila)
        elementos.push_back({porFecha ? claveDeFecha(lector.fecha(fila, columna))
                                      : claveDe(columna, lector.texto(fila, leida), comun),
                             static_cast<std::uint32_t>(fila)});
    std::stable_sort(elementos.begin(), elementos.end(), [columna](const Elemento& a, const Elemento& b) {
        return compararFilas(columna, a.clave, b.clave) < 0;
    });
    std::vector<std::uint32_t> orden;
    orden.reserve(filas);
    for (const Elemento& elemento : elementos)
        orden.push_back(elemento.fila);
    return orden;
}
