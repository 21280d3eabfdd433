#pragma once
// A sequence of rows kept in chunks of a fixed size: growing adds a chunk and
// never moves the rows already kept, so a long list never needs room for two
// copies of itself, as a vector that doubles does.
#include <cstddef>
#include <memory>
#include <vector>

template <typename Fila>
class FilasEnTrozos {
public:
    static constexpr std::size_t filasPorTrozo = 1 << 14;

    std::size_t size() const { return cantidad_; }

    Fila& operator[](std::size_t i) { return trozos_[i / filasPorTrozo][i % filasPorTrozo]; }
    const Fila& operator[](std::size_t i) const { return trozos_[i / filasPorTrozo][i % filasPorTrozo]; }

    void agregar(const Fila& fila)
    {
        if (cantidad_ == trozos_.size() * filasPorTrozo)
            trozos_.push_back(std::make_unique_for_overwrite<Fila[]>(filasPorTrozo));
        (*this)[cantidad_++] = fila;
    }

    // Removes the rows from desde up to hasta (not included); the later ones
    // move up.
    void quitar(std::size_t desde, std::size_t hasta)
    {
        for (std::size_t origen = hasta; origen < cantidad_; ++origen)
            (*this)[desde + origen - hasta] = (*this)[origen];
        recortar(cantidad_ - (hasta - desde));
    }

    // Keeps the first rows, freeing the chunks no longer used.
    void recortar(std::size_t cantidad)
    {
        cantidad_ = cantidad;
        trozos_.resize((cantidad + filasPorTrozo - 1) / filasPorTrozo);
    }

private:
    std::vector<std::unique_ptr<Fila[]>> trozos_;
    std::size_t cantidad_ = 0;
};
