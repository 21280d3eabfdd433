/*
 * Implements the file-system layer over POSIX descriptors. ListadoPosix holds one open folder
 * descriptor and reads its entries through RegistrosDeCarpeta; subfolders and the parent are
 * opened relative to it with openat. SistemaArchivosPosix opens paths from the working directory
 * and hands whole-tree walks to listarConAnticipo with a reading role, so one instance can keep
 * listings in a shared ListadosCompartidos while another takes them. sistemaArchivosPosix gives
 * one process-wide instance with the default role.
 */
#include "sistemaArchivos.h"

#include "carpetaPosix.h"
#include "descriptor.h"
#include "lecturaAnticipada.h"
#include "listadosCompartidos.h"
#include "politicaRecursos.h"

#include <unistd.h>

#include <cerrno>

namespace {

// A folder's listing read from its own descriptor.
class ListadoPosix final : public Listado {
public:
    explicit ListadoPosix(int descriptor) : carpeta_(descriptor) {}

    static std::unique_ptr<Listado> desde(int descriptor, int& error)
    {
        // A negative descriptor from open or openat means failure; errno is copied at once, before
        // later calls can change it.
        if (descriptor < 0) {
            error = errno;
            return nullptr;
        }
        return std::make_unique<ListadoPosix>(descriptor);
    }

    Identidad identidad() override
    {
        // Looked up on first use and cached; a failed lookup caches a default Identidad, which is
        // then returned each time.
        if (!identidad_)
            identidad_ = identidadDe(carpeta_.numero()).value_or(Identidad{});
        return *identidad_;
    }

    bool siguiente(EntradaListado& entrada) override
    {
        const dirent64* registro = registros_.siguiente();
        if (registro == nullptr)
            return false;
        // The name points into the record, so it holds only until the next siguiente.
        entrada.nombre = registro->d_name;
        entrada.tipo = tipoDe(carpeta_.numero(), *registro);
        return true;
    }

    int error() const override { return registros_.error(); }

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
        // O_NOFOLLOW keeps ".." from being reached through a link.
        return desde(openat(carpeta_.numero(), "..", banderasCarpeta | O_NOFOLLOW), error);
    }

    bool esSistemaDelNucleo() override { return descriptorEnSistemaDelNucleo(carpeta_.numero()); }

private:
    const Descriptor carpeta_;
    // Declared after carpeta_, so it is built from a descriptor that is already open; swapping the
    // two members would break that.
    RegistrosDeCarpeta registros_{carpeta_.numero()};
    std::optional<Identidad> identidad_;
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
        // An empty path is refused before examinarEn, which resolves relative paths from the
        // working directory.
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
    // A function-local static, built on the first call in a thread-safe way and shared by every
    // caller.
    static SistemaArchivosPosix sistema;
    return sistema;
}

std::unique_ptr<SistemaArchivos> sistemaQueGuardaListados(std::shared_ptr<ListadosCompartidos> listados)
{
    // Each call makes a new instance; a guarding one and a taking one given the same
    // ListadosCompartidos let two walks side by side pass listings between them.
    return std::make_unique<SistemaArchivosPosix>(PapelDeLectura::guardaListados, std::move(listados));
}

std::unique_ptr<SistemaArchivos> sistemaQueTomaListados(std::shared_ptr<ListadosCompartidos> listados)
{
    return std::make_unique<SistemaArchivosPosix>(PapelDeLectura::tomaListados, std::move(listados));
}
