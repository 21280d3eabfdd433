/*
 * Turns the sizes of the files to copy into a running byte count and a progress sentence. The
 * constructor records where each file starts in the total; archivo and avance set the bytes done
 * from that start and take a clock sample; texto measures speed across the samples within the
 * five-second window. pausar and reanudar work as a pair: reanudar moves the start and every
 * sample forward by the pause, so paused time never counts.
 */
#include "avanceCopia.h"

#include "tamano.h"

#include <algorithm>

namespace {

constexpr auto ventana = std::chrono::seconds(5);
constexpr auto primerSegundo = std::chrono::seconds(1);

} // namespace

// antes_ holds running sums: sizes {10, 20, 5} give antes_ {0, 10, 30} and total_ 35. The first
// sample (start, 0) gives texto a base before any progress.
AvanceCopia::AvanceCopia(std::vector<std::int64_t> tamanos, Reloj reloj) : reloj_(std::move(reloj))
{
    antes_.reserve(tamanos.size());
    for (const std::int64_t tamano : tamanos) {
        antes_.push_back(total_);
        total_ += tamano;
    }
    inicio_ = reloj_();
    muestras_.emplace_back(inicio_, 0);
}

void AvanceCopia::archivo(std::size_t indice)
{
    indice_ = indice;
    // An index past the last file counts every byte as done.
    hechos_ = indice < antes_.size() ? antes_[indice] : total_;
    anotar();
}

void AvanceCopia::avance(std::int64_t copiados)
{
    // copiados counts from the current file's start: in file 1 of {10, 20, 5}, 4 bytes copied give
    // hechos_ 14.
    hechos_ = (indice_ < antes_.size() ? antes_[indice_] : total_) + copiados;
    anotar();
}

void AvanceCopia::anotar()
{
    const auto ahora = reloj_();
    muestras_.emplace_back(ahora, hechos_);
    // One sample older than the window stays, to measure across all of it.
    while (muestras_.size() > 2 && ahora - muestras_[1].first >= ventana)
        muestras_.pop_front();
}

void AvanceCopia::pausar()
{
    pausaDesde_ = reloj_();
}

void AvanceCopia::reanudar()
{
    // Everything measured before the pause moves forward by its length.
    const auto pausa = reloj_() - pausaDesde_;
    inicio_ += pausa;
    for (auto& muestra : muestras_)
        muestra.first += pausa;
}

std::string AvanceCopia::texto(const std::string& separadorDecimal)
{
    // A file that grew after the search makes the total grow with it.
    total_ = std::max(total_, hechos_);
    std::string texto = tamanoEnFrase(hechos_, separadorDecimal) + " de " + tamanoEnFrase(total_, separadorDecimal);
    const auto ahora = reloj_();
    const auto& [desde, bytesDesde] = muestras_.front();
    // The speed is measured from the oldest sample kept, so it spans about the last five seconds.
    const double segundos = std::chrono::duration<double>(ahora - desde).count();
    if (ahora - inicio_ < primerSegundo || segundos <= 0)
        return texto + " · calculando…";
    const double velocidad = static_cast<double>(hechos_ - bytesDesde) / segundos;
    if (velocidad < 1)
        return texto + " · calculando…";
    // 2,000,000 bytes left at 1,000,000 bytes/s give 2 s.
    const double quedan = static_cast<double>(total_ - hechos_) / velocidad;
    // The time left is rounded to the nearest second, so 49.6 gives "50 s"; exactly 0 gives "0 s"
    // and not the "menos de 1 s" text.
    return texto + " · " + tamanoEnFrase(static_cast<std::int64_t>(velocidad), separadorDecimal) + "/s · quedan "
           + (quedan > 0 && quedan < 1 ? std::string("menos de 1 s")
                                       : textoDuracion(static_cast<std::int64_t>(quedan + 0.5)));
}

std::string textoDuracion(std::int64_t segundos)
{
    if (segundos < 60)
        return std::to_string(segundos) + " s";
    if (segundos < 3600)
        return std::to_string(segundos / 60) + " min " + std::to_string(segundos % 60) + " s";
    // From one hour on the seconds are dropped: 7500 gives 2 h and 7500 % 3600 / 60 = 5 min.
    return std::to_string(segundos / 3600) + " h " + std::to_string(segundos % 3600 / 60) + " min";
}
