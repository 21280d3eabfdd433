/*
 * Calls that come sooner than intervalo_ after the last yield are dropped.
 */
#include "cederConLimite.h"

#include <algorithm>

CederConLimite::CederConLimite(std::function<void()> ceder, Reloj::duration intervalo)
    : ceder_(std::move(ceder)), intervalo_(intervalo), ultima_(Reloj::now())
{
}

void CederConLimite::operator()()
{
    const Reloj::time_point ahora = Reloj::now();
    if (ahora - ultima_ < intervalo_)
        return;
    mayorEspera_ = std::max(mayorEspera_, ahora - ultima_);
    ceder_();
    // The clock is read again after the yield, so the yield's own time does not count toward the
    // next interval.
    ultima_ = Reloj::now();
}
