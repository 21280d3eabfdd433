#include "sistemaArchivos.h"

#include "carpetaPosix.h"
#include "lecturaAnticipada.h"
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
    explicit ListadoPosix(int descriptor) : descriptor_(descriptor) {}
    ~ListadoPosix() override { close(descriptor_); }
    ListadoPosix(const ListadoPosix&) = delete;
    ListadoPosix& operator=(const ListadoPosix&) = delete;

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
            identidad_ = identidadDe(descriptor_).value_or(Identidad{});
        return *identidad_;
    }

    bool siguiente(EntradaListado& entrada) override
    {
        if (posicion_ >= llenos_) {
            const ssize_t leidos = getdents64(descriptor_, bloque_.data(), bloque_.size());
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
        return examinarEn(descriptor_, nombre.c_str(), error);
    }

    std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) override
    {
        return desde(openat(descriptor_, nombre.c_str(), banderasCarpeta), error);
    }

    std::unique_ptr<Listado> abrirContenedora(int& error) override
    {
        return desde(openat(descriptor_, "..", banderasCarpeta | O_NOFOLLOW), error);
    }

    bool esSistemaDelNucleo() override { return descriptorEnSistemaDelNucleo(descriptor_); }

private:
    int descriptor_;
    std::optional<Identidad> identidad_;
    int error_ = 0;
    alignas(dirent64) std::array<char, 32768> bloque_;
    std::size_t llenos_ = 0;
    std::size_t posicion_ = 0;
};

class SistemaArchivosPosix final : public SistemaArchivos {
public:
    std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) override
    {
        return ListadoPosix::desde(open(carpeta.c_str(), banderasCarpeta), error);
    }

    std::unique_ptr<Listado> listarArbol(const std::string& carpeta, const LecturaDeArbol& lectura, int& error) override
    {
        const PapelDeLectura papel = lectura.guardarListados ? PapelDeLectura::guardaListados
                                     : lectura.tomarListados ? PapelDeLectura::tomaListados
                                                             : PapelDeLectura::unica;
        return listarConAnticipo(carpeta, lectura, error, hilosDeLecturaAlEmpezar(papel),
                                 {lectura.guardarListados, lectura.tomarListados});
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
};

} // namespace

SistemaArchivos& sistemaArchivosPosix()
{
    static SistemaArchivosPosix sistema;
    return sistema;
}
