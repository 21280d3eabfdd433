/*
 * Recycles Lote objects through one pool shared by the whole process. loteLibre takes a kept batch
 * or allocates a new one. devolverLote empties the batch and keeps up to 64 of them, deleting the
 * rest.
 */
#include "tareaDeLectura.h"

#include <mutex>

namespace {

class LotesLibres {
public:
    ~LotesLibres()
    {
        for (Lote* lote : libres_)
            delete lote;
    }

    Lote* tomar()
    {
        {
            const std::lock_guard cierre(mutex_);
            if (!libres_.empty()) {
                Lote* lote = libres_.back();
                libres_.pop_back();
                return lote;
            }
        }
        // Allocated outside the lock when no batch is kept.
        return new Lote;
    }

    void devolver(Lote* lote)
    {
        lote->entradas.clear(); // outside the lock: it may free tasks
        {
            const std::lock_guard cierre(mutex_);
            if (libres_.size() < guardados) {
                libres_.push_back(lote);
                return;
            }
        }
        delete lote;
    }

private:
    static constexpr std::size_t guardados = 64;
    std::mutex mutex_;
    std::vector<Lote*> libres_;
};

LotesLibres& lotesLibres()
{
    // A function-local static, built on first use with thread-safe initialization; at exit its
    // destructor deletes the batches still kept.
    static LotesLibres libres;
    return libres;
}

} // namespace

Lote* loteLibre()
{
    return lotesLibres().tomar();
}

void devolverLote(Lote* lote)
{
    lotesLibres().devolver(lote);
}
