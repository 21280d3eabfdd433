#pragma once
// Texts kept one after the other in large blocks, each named by a 32-bit
// number: the block and the place in it, in steps of four bytes. A text
// longer than a block gets a block of its own. Texts are only added; their
// room is freed all at once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

class TextosEnBloques {
public:
    // Keeps a copy of the text and gives the number to find it by.
    std::uint32_t guardar(std::string_view texto)
    {
        const std::size_t ocupa = (texto.size() + paso - 1) / paso * paso;
        if (ocupa > libres_ || libres_ == 0) {
            if (bloques_.size() == bloquesMaximos)
                throw std::length_error("La lista no admite más archivos.");
            const std::size_t tamano = std::max(ocupa, tamanoDeBloque);
            bloques_.push_back(std::make_unique_for_overwrite<char[]>(tamano));
            libres_ = tamano;
            usados_ = 0;
        }
        const std::uint32_t numero = static_cast<std::uint32_t>((bloques_.size() - 1) << bitsDeLugar | usados_ / paso);
        std::memcpy(bloques_.back().get() + usados_, texto.data(), texto.size());
        usados_ += ocupa;
        libres_ -= ocupa;
        return numero;
    }

    std::string_view texto(std::uint32_t numero, std::size_t largo) const
    {
        return {bloques_[numero >> bitsDeLugar].get() + (numero & (lugaresPorBloque - 1)) * paso, largo};
    }

    void vaciar()
    {
        bloques_.clear();
        bloques_.shrink_to_fit();
        libres_ = 0;
        usados_ = 0;
    }

private:
    static constexpr std::size_t paso = 4;
    static constexpr std::size_t tamanoDeBloque = 1 << 20;
    static constexpr int bitsDeLugar = 18; // 2^18 steps of 4 bytes: one block
    static constexpr std::size_t lugaresPorBloque = std::size_t{1} << bitsDeLugar;
    static constexpr std::size_t bloquesMaximos = std::size_t{1} << (32 - bitsDeLugar);
    static_assert(lugaresPorBloque * paso == tamanoDeBloque);

    std::vector<std::unique_ptr<char[]>> bloques_;
    std::size_t usados_ = 0; // bytes used of the last block
    std::size_t libres_ = 0;
};
