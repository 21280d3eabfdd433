#include "colaDeRutas.h"

#include <string_view>

namespace {

// At most this many files, and this many bytes once one of them is there,
// go to a thread at once.
constexpr std::size_t rutasPorToma = 64;
constexpr std::int64_t bytesPorToma = 4 << 20;

std::string_view carpetaDe(const std::string& ruta)
{
    return std::string_view(ruta).substr(0, ruta.rfind('/') + 1);
}

} // namespace

void ColaDeRutas::poner(std::string ruta, std::int64_t bytes)
{
    {
        const std::lock_guard cierre(mutex_);
        if (rutas_.empty() || carpetaDe(rutas_.back().ruta) != carpetaDe(ruta))
            ++tramos_;
        rutas_.push_back({std::move(ruta), bytes});
        bytesEnCola_ += bytes;
        ++puestas_;
        if (!hayToma())
            return;
    }
    llegada_.notify_one();
}

void ColaDeRutas::terminar()
{
    {
        const std::lock_guard cierre(mutex_);
        terminada_ = true;
    }
    llegada_.notify_all();
}

bool ColaDeRutas::tomar(std::vector<std::string>& rutas)
{
    rutas.clear();
    std::unique_lock cierre(mutex_);
    llegada_.wait(cierre, [this] { return hayToma(); });
    std::int64_t bytes = 0;
    while (!rutas_.empty() && rutas.size() < rutasPorToma && bytes < bytesPorToma
           && (rutas.empty() || carpetaDe(rutas_.front().ruta) == carpetaDe(rutas.front()))) {
        bytes += rutas_.front().bytes;
        rutas.push_back(std::move(rutas_.front().ruta));
        rutas_.pop_front();
    }
    bytesEnCola_ -= bytes;
    if (!rutas.empty() && (rutas_.empty() || carpetaDe(rutas_.front().ruta) != carpetaDe(rutas.front())))
        --tramos_;
    const bool otra = hayToma();
    cierre.unlock();
    if (otra)
        llegada_.notify_one();
    return !rutas.empty();
}

bool ColaDeRutas::hayToma() const
{
    // The first folder's files are all there once a file of another one
    // follows them; threads would otherwise take them one by one.
    return terminada_ || tramos_ > 1 || rutas_.size() >= rutasPorToma || bytesEnCola_ >= bytesPorToma;
}

bool ColaDeRutas::hayAlguna()
{
    std::unique_lock cierre(mutex_);
    llegada_.wait(cierre, [this] { return !rutas_.empty() || terminada_; });
    return !rutas_.empty();
}

void ColaDeRutas::abandonar()
{
    abandonada_ = true;
}

bool ColaDeRutas::abandonada() const
{
    return abandonada_;
}

std::size_t ColaDeRutas::puestas() const
{
    const std::lock_guard cierre(mutex_);
    return puestas_;
}
