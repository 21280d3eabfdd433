#pragma once
// The progress of a copy by bytes: how much of the total is done, the speed
// over the last few seconds and the time left at that speed.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class AvanceCopia {
public:
    using Reloj = std::function<std::chrono::steady_clock::time_point()>;

    // The sizes of the files to copy, in order.
    AvanceCopia(std::vector<std::int64_t> tamanos, Reloj reloj);

    // File number indice starts: the files before it count as done, copied or not.
    void archivo(std::size_t indice);
    // Bytes of the current file done so far.
    void avance(std::int64_t copiados);

    // Time between pausar and reanudar (a question waiting for its answer)
    // is no copy time: the speed and the time left leave it out.
    void pausar();
    void reanudar();

    // "1,2 GB de 3,4 GB · 45 MB/s · quedan 50 s"; "calculando…" in place of
    // speed and time during the first second; "quedan menos de 1 s" at the end.
    std::string texto(const std::string& separadorDecimal);

private:
    void anotar();

    std::vector<std::int64_t> antes_; // bytes of the files before each one
    std::int64_t total_ = 0;
    std::int64_t hechos_ = 0;
    std::size_t indice_ = 0;
    Reloj reloj_;
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point pausaDesde_;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::int64_t>> muestras_;
};

// "50 s", "3 min 20 s", "2 h 5 min".
std::string textoDuracion(std::int64_t segundos);
