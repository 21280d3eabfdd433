// The listing adapter: a folder of the walk as a Listado, its entries taken
// from the steps the scheduler ran.
#include "lecturaAnticipada.h"

#include "carpetaPosix.h"
#include "planificadorDeLectura.h"

#include <cerrno>

namespace {

// A Listado over one task of the scheduler. It holds a share of the scheduler, so the scheduler
// lives as long as any listing made from it.
class ListadoAnticipado final : public Listado {
public:
    ListadoAnticipado(std::shared_ptr<PlanificadorDeLectura> planificador, std::shared_ptr<Tarea> tarea)
        : planificador_(std::move(planificador)), tarea_(std::move(tarea))
    {
    }

    // Hands the task back to the scheduler through soltar, with the batch still held, if any.
    ~ListadoAnticipado() override { planificador_->soltar(*tarea_, std::move(lote_)); }

    ListadoAnticipado(const ListadoAnticipado&) = delete;
    ListadoAnticipado& operator=(const ListadoAnticipado&) = delete;

    Identidad identidad() override { return tarea_->identidad; }

    bool siguiente(EntradaListado& entrada) override
    {
        // Cleared first, so that abrir and noEntrar after the end of the listing never act on an
        // entry given earlier.
        ultima_ = nullptr;
        // Takes batches until one has an entry left, skipping empty ones. tomarLote returns false
        // at the end or on failure, with the errno in error_.
        while (!lote_ || posicion_ == lote_->entradas.size()) {
            if (!planificador_->tomarLote(*tarea_, lote_, error_))
                return false;
            posicion_ = 0;
        }
        // Points into lote_, so it stays valid until the next tomarLote replaces the batch.
        ultima_ = &lote_->entradas[posicion_++];
        numeroUltima_ = numeroSiguiente_++;
        entrada.nombre = ultima_->nombre;
        entrada.tipo = ultima_->tipo;
        // The examination also lives in the batch and shares its lifetime.
        entrada.examen = ultima_->examen ? &*ultima_->examen : nullptr;
        return true;
    }

    int error() const override { return error_; }

    std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) override
    {
        return examinarEn(descriptor(), nombre.c_str(), error);
    }

    // The subfolder read ahead when it is the entry just given; otherwise a
    // new task, opened by the walk.
    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        std::shared_ptr<Tarea> sub;
        // Reused only for the entry just given. Moving it out leaves that entry's subcarpeta
        // empty, so a later abrir of the same name, or noEntrar, no longer sees it.
        if (ultima_ && ultima_->subcarpeta && ultima_->nombre == nombre)
            sub = std::move(ultima_->subcarpeta);
        else
            sub = subcarpetaDe(*tarea_, nombre, numeroUltima_);
        // When entregar fails, nullptr is returned with error set.
        if (!planificador_->entregar(*sub, error))
            return nullptr;
        return std::make_unique<ListadoAnticipado>(planificador_, std::move(sub));
    }

    void noEntrar() override
    {
        // Releases the subfolder read ahead for the last entry when the walk skips it; nothing
        // happens if abrir already took it.
        if (ultima_ && ultima_->subcarpeta)
            planificador_->soltar(*ultima_->subcarpeta, nullptr);
    }

    // Reopened on the way back up: read only if the walk asks. Out of
    // descriptors, it waits for one.
    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        Descriptor numero;
        EsperaDeDescriptor espera;
        // openat of ".." is retried while descriptors are lacking and esperarDescriptor allows
        // another wait.
        do {
            numero = Descriptor(openat(descriptor(), "..", banderasCarpeta | O_NOFOLLOW));
            error = numero.abierto() ? 0 : errno;
        } while (faltanDescriptores(error) && planificador_->esperarDescriptor(espera));
        if (!numero.abierto())
            return nullptr;
        auto contenedora = std::make_shared<Tarea>();
        // The parent's key is the child's key without its last element: {3,1,4} gives {3,1}, and
        // an empty key stays empty.
        contenedora->clave.assign(tarea_->clave.begin(), tarea_->clave.end() - (tarea_->clave.empty() ? 0 : 1));
        contenedora->soloAPedido = true;
        // When identidadDe fails, the identity is a default Identidad.
        contenedora->identidad = identidadDe(numero.numero()).value_or(Identidad{});
        contenedora->descriptor = std::make_shared<Descriptor>(std::move(numero));
        // Paused and read only on request, so the threads do not read it.
        contenedora->estado = EstadoTarea::enPausa;
        return std::make_unique<ListadoAnticipado>(planificador_, std::move(contenedora));
    }

    // Taken from the task's flag, or else asked of this folder's descriptor.
    bool esSistemaDelNucleo() override { return tarea_->delNucleo || descriptorEnSistemaDelNucleo(descriptor()); }

private:
    // Requires the task to have a descriptor: given by entregar, or set by abrirContenedora.
    int descriptor() const { return tarea_->descriptor->numero(); }

    std::shared_ptr<PlanificadorDeLectura> planificador_;
    std::shared_ptr<Tarea> tarea_;
    LotePtr lote_;
    std::size_t posicion_ = 0;
    EntradaLeida* ultima_ = nullptr; // the entry siguiente gave last
    // Index in listing order, from 0, of the entry siguiente gave last; abrir passes it to
    // subcarpetaDe.
    std::uint32_t numeroUltima_ = 0;
    std::uint32_t numeroSiguiente_ = 0;
    int error_ = 0;
};

} // namespace

std::unique_ptr<Listado> listarConAnticipo(const std::string& carpeta, const LecturaDeArbol& lectura, int& error,
                                           unsigned hilos, ListadosDeOtraLectura compartidos)
{
    // Captured by value in the step, which the threads run.
    const OpcionesDePaso opciones{lectura.examinarArchivos, std::move(compartidos.tomar),
                                  std::move(compartidos.guardar)};
    auto planificador = std::make_shared<PlanificadorDeLectura>(
        [opciones](Tarea& tarea) { return avanzar(tarea, opciones); }, lectura.alEsperar);
    auto raiz = std::make_shared<Tarea>();
    raiz->nombre = carpeta;
    // The root is opened relative to the current directory.
    raiz->contenedora = std::make_shared<Descriptor>(AT_FDCWD);
    raiz->dispositivoContenedora = ~std::uint64_t{0}; // the root is always asked its file system
    if (!planificador->entregar(*raiz, error))
        return nullptr;
    // When the root is on a kernel file system, no thread starts, and the walk reads each folder
    // itself.
    if (!raiz->delNucleo)
        planificador->iniciarHilos(hilos);
    return std::make_unique<ListadoAnticipado>(std::move(planificador), std::move(raiz));
}
