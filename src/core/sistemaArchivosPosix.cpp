#include "sistemaArchivos.h"

#include "carpetaPosix.h"
#include "descriptor.h"
#include "lecturaAnticipada.h"
#include "listadosCompartidos.h"
#include "politicaRecursos.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// Reads the folder straight from its descriptor in large blocks.
class ListadoPosix final : public Listado {
public:
    explicit ListadoPosix(int descriptor) : carpeta_(descriptor) {}

    static std::unique_ptr<Listado> desde(int descriptor, int& error)
    {
        if (descriptor < 0) {
            error = errno;
            return nullptr;
        }
        return std::make_unique<ListadoPosix>(descriptor);
    }

    Identidad identidad() override
    {
        if (!identidad_)
            identidad_ = identidadDe(carpeta_.numero()).value_or(Identidad{});
        return *identidad_;
    }

    bool siguiente(EntradaListado& entrada) override
    {
        if (posicion_ >= llenos_) {
            const ssize_t leidos = getdents64(carpeta_.numero(), bloque_.data(), bloque_.size());
            if (leidos <= 0) {
                error_ = leidos < 0 ? errno : 0;
                return false;
            }
            llenos_ = static_cast<std::size_t>(leidos);
            posicion_ = 0;
        }
        const auto* actual = reinterpret_cast<const dirent64*>(bloque_.data() + posicion_);
        posicion_ += actual->d_reclen;
        entrada.nombre = actual->d_name;
        entrada.tipo = tipoDe(actual->d_type);
        return true;
    }

    int error() const override { return error_; }

    std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) override
    {
        return examinarEn(carpeta_.numero(), nombre.c_str(), error);
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        return desde(openat(carpeta_.numero(), nombre.c_str(), banderasCarpeta), error);
    }

    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        return desde(openat(carpeta_.numero(), "..", banderasCarpeta | O_NOFOLLOW), error);
    }

    bool esSistemaDelNucleo() override { return descriptorEnSistemaDelNucleo(carpeta_.numero()); }

private:
    const Descriptor carpeta_;
    std::optional<Identidad> identidad_;
    int error_ = 0;
    alignas(dirent64) std::array<char, 32768> bloque_;
    std::size_t llenos_ = 0;
    std::size_t posicion_ = 0;
};

// The machine's file system; its walks of whole trees read ahead, keeping
// or taking the listings another walk beside them takes or kept.
class SistemaArchivosPosix final : public SistemaArchivos {
public:
    explicit SistemaArchivosPosix(PapelDeLectura papel = PapelDeLectura::unica,
                                  std::shared_ptr<ListadosCompartidos> listados = nullptr)
        : papel_(papel), listados_(std::move(listados))
    {
    }

    std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) override
    {
        return ListadoPosix::desde(open(carpeta.c_str(), banderasCarpeta), error);
    }

    std::unique_ptr<Listado> listarArbol(const std::string& carpeta, const LecturaDeArbol& lectura, int& error) override
    {
        ListadosDeOtraLectura compartidos;
        (papel_ == PapelDeLectura::guardaListados ? compartidos.guardar : compartidos.tomar) = listados_;
        return listarConAnticipo(carpeta, lectura, error, hilosDeLecturaAlEmpezar(papel_), std::move(compartidos));
    }

    bool existeCarpeta(const std::string& ruta) override
    {
        const auto estado = examinar(ruta);
        return estado && estado->esCarpeta;
    }

    std::optional<EstadoEntrada> examinar(const std::string& ruta) override
    {
        if (ruta.empty())
            return std::nullopt;
        int error = 0;
        return examinarEn(AT_FDCWD, ruta.c_str(), error);
    }

private:
    const PapelDeLectura papel_;
    const std::shared_ptr<ListadosCompartidos> listados_;
};

} // namespace

SistemaArchivos& sistemaArchivosPosix()
{
    static SistemaArchivosPosix sistema;
    return sistema;
}

std::unique_ptr<SistemaArchivos> sistemaQueGuardaListados(std::shared_ptr<ListadosCompartidos> listados)
{
    return std::make_unique<SistemaArchivosPosix>(PapelDeLectura::guardaListados, std::move(listados));
}

std::unique_ptr<SistemaArchivos> sistemaQueTomaListados(std::shared_ptr<ListadosCompartidos> listados)
{
    return std::make_unique<SistemaArchivosPosix>(PapelDeLectura::tomaListados, std::move(listados));
}
