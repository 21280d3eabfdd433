#include "colaDeRutas.h"

#include <string_view>

namespace {

// At most this many files, and this many bytes once one of them is there,
// go to a thread at once.
constexpr std::size_t rutasPorToma = 64;
constexpr std::int64_t bytesPorToma = 4 << 20;

// The folder's part of ruta, with its last '/' (empty: no folder).
std::size_t largoDeLaCarpeta(const std::string& ruta)
{
    return ruta.rfind('/') + 1;
}

} // namespace

void ColaDeRutas::poner(std::string ruta, std::int64_t bytes)
{
    {
        const std::lock_guard cierre(mutex_);
        const std::size_t carpeta = largoDeLaCarpeta(ruta);
        if (rutas_.empty() || !mismaCarpeta(rutas_.back(), ruta, carpeta))
            ++tramos_;
        rutas_.push_back({std::move(ruta), carpeta, bytes});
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
    if (rutas_.empty())
        return false;
    const std::size_t carpeta = rutas_.front().carpeta;
    std::int64_t bytes = 0;
    do {
        bytes += rutas_.front().bytes;
        rutas.push_back(std::move(rutas_.front().ruta));
        rutas_.pop_front();
    } while (!rutas_.empty() && rutas.size() < rutasPorToma && bytes < bytesPorToma
             && mismaCarpeta(rutas_.front(), rutas.front(), carpeta));
    bytesEnCola_ -= bytes;
    if (rutas_.empty() || !mismaCarpeta(rutas_.front(), rutas.front(), carpeta))
        --tramos_;
    const bool otra = hayToma();
    cierre.unlock();
    if (otra)
        llegada_.notify_one();
    return true;
}

bool ColaDeRutas::mismaCarpeta(const Puesta& puesta, const std::string& ruta, std::size_t carpeta)
{
    return puesta.carpeta == carpeta && std::string_view(puesta.ruta).substr(0, carpeta) == std::string_view(ruta).substr(0, carpeta);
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
