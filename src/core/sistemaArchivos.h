#pragma once
// The narrow file-system layer the scan works through. Paths are byte
// strings kept exactly as the system gives them.
#include "fechaHora.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Identity of a folder, to notice folders walked before and the folder a
// scan leaves out.
struct Identidad {
    std::uint64_t dispositivo = 0;
    std::uint64_t nodo = 0;
    friend bool operator==(const Identidad&, const Identidad&) = default;
};

struct HashIdentidad {
    std::size_t operator()(const Identidad& identidad) const noexcept
    {
        return std::hash<std::uint64_t>{}(identidad.nodo * 0x9E3779B97F4A7C15u ^ identidad.dispositivo);
    }
};

// What an entry is, after following links.
struct EstadoEntrada {
    bool esCarpeta = false;
    std::int64_t tamano = 0;
    Instante modificado;
    Instante creado; // birth time where the file system keeps it, else status change
    Identidad identidad;
};

// The entry type as the listing reports it, without following links.
enum class TipoListado { desconocido, carpeta, archivoComun, enlace, otro };

// The listing names the entry as a file (not a folder, not a link): a walk
// that needs no file's state leaves it unexamined.
inline bool listadoComoArchivo(TipoListado tipo)
{
    return tipo == TipoListado::archivoComun || tipo == TipoListado::otro;
}

// An entry examined by the listing itself, ahead of the walk: its state, or
// the errno of the failure.
struct Examen {
    std::optional<EstadoEntrada> estado;
    int error = 0;
};

struct EntradaListado {
    std::string_view nombre; // valid until the next call to siguiente
    TipoListado tipo = TipoListado::desconocido;
    // nullptr when the listing did not examine the entry; valid until the
    // next call to siguiente.
    const Examen* examen = nullptr;
};

// What a walk of a whole tree asks of the listings that read ahead.
struct LecturaDeArbol {
    // False: entries the listing names as files are not examined.
    bool examinarArchivos = true;
    // Called while the walk waits for what is read ahead (after each step it
    // runs meanwhile, and every few milliseconds of waiting), so that it can
    // yield; it keeps its own pace (cederConLimite.h). May be empty.
    std::function<void()> alEsperar = {};
};

// An open folder listing, read entry by entry in the system's own order.
// Calls that fail give the errno of the failure in their error parameter.
class Listado {
public:
    virtual ~Listado() = default;
    virtual Identidad identidad() = 0;
    // The next entry ("." and ".." may come too); false at the end, or when
    // the listing failed, which error() then tells.
    virtual bool siguiente(EntradaListado& entrada) = 0;
    // The errno that ended the listing early; 0 when it reached the end.
    virtual int error() const = 0;
    // The entry of this folder with that name, links followed.
    virtual std::optional<EstadoEntrada> examinar(const std::string& nombre, int& error) = 0;
    // The listing of a subfolder of this one; nullptr when it cannot start.
    virtual std::unique_ptr<Listado> abrir(const std::string& nombre, int& error) = 0;
    // The folder that holds this one (its ".."), reached without links.
    virtual std::unique_ptr<Listado> abrirContenedora(int& error) = 0;
    // Whether the folder lies on a kernel pseudo file system (proc, sysfs…).
    virtual bool esSistemaDelNucleo() = 0;
};

// Folder tests and creation, all that folder-path creation needs.
class Carpetas {
public:
    virtual ~Carpetas() = default;
    // Links are followed: a link to a folder is a folder.
    virtual bool existeCarpeta(const std::string& ruta) = 0;
    // Creates one folder; false when it could not.
    virtual bool crearCarpeta(const std::string& ruta) = 0;
};

// Called after each chunk of a copy: the file's size and the bytes done.
using ProgresoCopia = std::function<void(std::int64_t total, std::int64_t copiados)>;

class SistemaArchivos {
public:
    virtual ~SistemaArchivos() = default;
    // Links are followed: a link to a folder is a folder.
    virtual bool existeCarpeta(const std::string& ruta) = 0;
    // nullptr when the listing cannot start (missing folder, no permission),
    // with the errno in error.
    virtual std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) = 0;
    // The listing that starts a walk of the whole tree below the folder. It
    // may open and read ahead, on other threads, the subfolders the walk
    // will enter next, and examine entries ahead. By default a plain listing.
    virtual std::unique_ptr<Listado> listarArbol(const std::string& carpeta, [[maybe_unused]] const LecturaDeArbol& lectura,
                                                 int& error)
    {
        return listar(carpeta, error);
    }
    virtual std::optional<EstadoEntrada> examinar(const std::string& ruta) = 0;
};

// The real file system of this machine.
SistemaArchivos& sistemaArchivosPosix();

// The identity of an open file or folder; nothing when it cannot be examined.
std::optional<Identidad> identidadDe(int descriptor);

// Whether the path (links followed) lies on a kernel pseudo file system
// (proc, sysfs, …), whose files hold no data to back up.
bool enSistemaDelNucleo(const std::string& ruta);
