#include "colaDeRutas.h"

void ColaDeRutas::poner(std::string ruta)
{
    {
        const std::lock_guard cierre(mutex_);
        rutas_.push_back(std::move(ruta));
        ++puestas_;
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

bool ColaDeRutas::tomar(std::string& ruta)
{
    std::unique_lock cierre(mutex_);
    llegada_.wait(cierre, [this] { return !rutas_.empty() || terminada_; });
    if (rutas_.empty())
        return false;
    ruta = std::move(rutas_.front());
    rutas_.pop_front();
    return true;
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
