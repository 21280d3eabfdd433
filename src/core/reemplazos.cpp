#include "reemplazos.h"

#include "motivos.h"
#include "temporales.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t bytesPorGrupo = std::int64_t{128} << 20;

void quitarTemporal(const ReemplazoPendiente& reemplazo)
{
    unlinkat(reemplazo.carpeta->numero(), reemplazo.temporal.c_str(), 0);
}

} // namespace

GrupoDeReemplazos::~GrupoDeReemplazos()
{
    for (const ReemplazoPendiente& reemplazo : pendientes_)
        quitarTemporal(reemplazo);
}

void GrupoDeReemplazos::agregar(ReemplazoPendiente reemplazo)
{
    if (reemplazo.carpeta.get() != ultimaCarpeta_) {
        ultimaCarpeta_ = reemplazo.carpeta.get();
        struct stat datos {};
        if (fstat(reemplazo.carpeta->numero(), &datos) == 0)
            sistemas_.emplace(datos.st_dev, reemplazo.carpeta);
    }
    bytes_ += reemplazo.bytes;
    pendientes_.push_back(std::move(reemplazo));
}

bool GrupoDeReemplazos::lleno() const
{
    return pendientes_.size() >= archivosPorGrupo_ || bytes_ >= bytesPorGrupo;
}

void GrupoDeReemplazos::confirmar(
    const std::function<void(const ReemplazoPendiente&, const std::optional<ErrorCopia>& error)>& alTerminar)
{
    std::optional<ErrorCopia> falloDeSincronia;
    for (const auto& [dispositivo, carpeta] : sistemas_)
        if (syncfs(carpeta->numero()) != 0 && !falloDeSincronia)
            falloDeSincronia = ErrorCopia{errno, FaseCopia::destino};
    std::vector<ReemplazoPendiente> pendientes = std::move(pendientes_);
    pendientes_.clear();
    sistemas_.clear();
    ultimaCarpeta_ = nullptr;
    bytes_ = 0;
    for (ReemplazoPendiente& reemplazo : pendientes) {
        const int carpeta = reemplazo.carpeta->numero();
        // Data that did not surely reach the disk never replaces the old file.
        std::optional<ErrorCopia> error = falloDeSincronia;
        if (!error)
            quitarMarca(reemplazo.archivo.numero());
        if (!error && renameat(carpeta, reemplazo.temporal.c_str(), carpeta, reemplazo.nombre.c_str()) != 0)
            error = ErrorCopia{errno, FaseCopia::reemplazar};
        if (error)
            quitarTemporal(reemplazo);
        reemplazo.archivo.cerrar();
        alTerminar(reemplazo, error);
    }
}
