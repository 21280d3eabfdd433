#include "ordenResultados.h"

#include <algorithm>

namespace {

unsigned char mayuscula(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

constexpr std::size_t bytesDeClave = 8;

// Eight bytes of a path from a position, a-z folded, as a number that orders
// as the bytes do (a path that ends early is padded with zeros, which sort
// first, as the shorter path does).
std::uint64_t ochoBytesPlegados(std::string_view texto, std::size_t desde)
{
    std::uint64_t numero = 0;
    for (std::size_t i = desde; i < desde + bytesDeClave; ++i)
        numero = numero << 8 | (i < texto.size() ? mayuscula(static_cast<unsigned char>(texto[i])) : 0u);
    return numero;
}

// A key that puts larger numbers first.
std::uint64_t ordenDescendente(std::int64_t numero)
{
    const std::uint64_t creciente = static_cast<std::uint64_t>(numero) ^ (std::uint64_t{1} << 63);
    return ~creciente;
}

// Length of the start shared by the paths of all rows.
std::size_t prefijoComun(std::size_t filas, const std::function<std::string_view(std::size_t)>& ruta)
{
    if (filas == 0)
        return 0;
    const std::string_view primera = ruta(0);
    std::size_t largo = primera.size();
    for (std::size_t fila = 1; fila < filas && largo > 0; ++fila) {
        const std::string_view texto = ruta(fila);
        std::size_t i = 0;
        while (i < largo && i < texto.size() && texto[i] == primera[i])
            ++i;
        largo = i;
    }
    return largo;
}

// A row in the sort: a number that orders as the column's rule does (for
// paths, eight bytes past the shared start), split in halves so that the
// element takes 12 bytes.
struct Elemento {
    std::uint32_t claveAlta, claveBaja, fila;

    std::uint64_t clave() const { return std::uint64_t{claveAlta} << 32 | claveBaja; }
};

Elemento elementoDe(std::uint64_t clave, std::size_t fila)
{
    return {static_cast<std::uint32_t>(clave >> 32), static_cast<std::uint32_t>(clave), static_cast<std::uint32_t>(fila)};
}

using Iterador = std::vector<Elemento>::iterator;

void ordenarPorClave(Iterador desde, Iterador hasta)
{
    std::stable_sort(desde, hasta, [](const Elemento& a, const Elemento& b) { return a.clave() < b.clave(); });
}

// Paths with the same key have the same bytes up to its end, a-z folded:
// each run of them is sorted again by the next eight bytes, and so on while
// some path of the run goes on. (Paths hold no NUL byte, so the zeros that
// pad a path that has ended sort it first, as the shorter path does.)
void desempatarRutas(std::vector<Elemento>& elementos, std::size_t desde,
                     const std::function<std::string_view(std::size_t)>& ruta)
{
    struct Tramo {
        Iterador inicio, fin;
        std::size_t desde;
    };
    std::vector<Tramo> tramos;
    const auto agregarEmpates = [&](Iterador inicio, Iterador fin, std::size_t desdeSiguiente) {
        for (Iterador corrida = inicio; corrida != fin;) {
            const Iterador finCorrida = std::find_if(
                corrida, fin, [&](const Elemento& elemento) { return elemento.clave() != corrida->clave(); });
            if (finCorrida - corrida > 1)
                tramos.push_back({corrida, finCorrida, desdeSiguiente});
            corrida = finCorrida;
        }
    };
    agregarEmpates(elementos.begin(), elementos.end(), desde);
    while (!tramos.empty()) {
        const Tramo tramo = tramos.back();
        tramos.pop_back();
        bool siguen = false;
        for (Iterador elemento = tramo.inicio; elemento != tramo.fin; ++elemento) {
            const std::string_view texto = ruta(elemento->fila);
            siguen = siguen || texto.size() > tramo.desde;
            *elemento = elementoDe(ochoBytesPlegados(texto, tramo.desde), elemento->fila);
        }
        if (!siguen)
            continue; // all of them ended together: equal
        ordenarPorClave(tramo.inicio, tramo.fin);
        agregarEmpates(tramo.inicio, tramo.fin, tramo.desde + bytesDeClave);
    }
}

} // namespace

std::vector<std::uint32_t> ordenPorColumna(std::size_t filas, int columna, const LectorDeFilas& lector)
{
    const bool porRuta = columna == columnaArchivo;
    const std::size_t comun = porRuta ? prefijoComun(filas, lector.ruta) : 0;
    const auto claveDe = [&](std::size_t fila) -> std::uint64_t {
        if (porRuta)
            return ochoBytesPlegados(lector.ruta(fila), comun);
        if (columna == columnaModificado || columna == columnaCreado)
            return ordenDescendente(diaDe(lector.fecha(fila, columna)));
        return ordenDescendente(lector.bytes(fila));
    };
    std::vector<Elemento> elementos;
    elementos.reserve(filas);
    for (std::size_t fila = 0; fila < filas; ++fila)
        elementos.push_back(elementoDe(claveDe(fila), fila));
    ordenarPorClave(elementos.begin(), elementos.end());
    if (porRuta)
        desempatarRutas(elementos, comun + bytesDeClave, lector.ruta);
    std::vector<std::uint32_t> orden;
    orden.reserve(filas);
    for (const Elemento& elemento : elementos)
        orden.push_back(elemento.fila);
    return orden;
}
