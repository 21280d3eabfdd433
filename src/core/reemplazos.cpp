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
    const std::function<void(const ReemplazoPendiente&, const std::string& motivo)>& alTerminar)
{
    std::string falloDeSincronia;
    for (const auto& [dispositivo, carpeta] : sistemas_)
        if (syncfs(carpeta->numero()) != 0 && falloDeSincronia.empty())
            falloDeSincronia = motivoDeError(errno, FaseCopia::destino);
    std::vector<ReemplazoPendiente> pendientes = std::move(pendientes_);
    pendientes_.clear();
    sistemas_.clear();
    ultimaCarpeta_ = nullptr;
    bytes_ = 0;
    for (ReemplazoPendiente& reemplazo : pendientes) {
        const int carpeta = reemplazo.carpeta->numero();
        // Data that did not surely reach the disk never replaces the old file.
        std::string motivo = falloDeSincronia;
        if (motivo.empty())
            quitarMarca(reemplazo.archivo.numero());
        if (motivo.empty() && renameat(carpeta, reemplazo.temporal.c_str(), carpeta, reemplazo.nombre.c_str()) != 0)
            motivo = textoDeError(errno);
        if (!motivo.empty())
            quitarTemporal(reemplazo);
        reemplazo.archivo.cerrar();
        alTerminar(reemplazo, motivo);
    }
}
