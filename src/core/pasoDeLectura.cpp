/*
 * Runs one read step of a folder task. avanzar opens the folder on its first call through
 * abrirCarpeta. leerBloque then fills a lote's block with listing records, taken either from
 * getdents64 on the folder's descriptor or from a listing kept by another walk, and it also keeps
 * the bytes for the shared store when asked. Each record becomes an entry, and entries that need
 * it are examined relative to the open folder. Folders found become subtasks through subcarpetaDe,
 * which hand them the parent's descriptor.
 */
#include "pasoDeLectura.h"

#include "carpetaPosix.h"
#include "listadosCompartidos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool esPuntoOPuntoPunto(std::string_view nombre)
{
    return nombre == "." || nombre == "..";
}

// Opens the folder and learns what it is; false when it cannot be opened.
bool abrirCarpeta(Tarea& tarea)
{
    // The folder is opened relative to its parent's descriptor, so no path is rebuilt, and errno
    // is kept in errorAlAbrir for the scheduler.
    const int numero = openat(tarea.contenedora->numero(), tarea.nombre.c_str(), banderasCarpeta);
    if (numero < 0) {
        tarea.errorAlAbrir = errno;
        return false;
    }
    // Cleared so that a retry after an earlier failure does not report the old error.
    tarea.errorAlAbrir = 0;
    tarea.descriptor = std::make_shared<Descriptor>(numero);
    struct stat datos {};
    // If fstat fails, identidad and cambiada keep their defaults.
    if (fstat(numero, &datos) == 0) {
        tarea.identidad = identidadDe(datos);
        tarea.cambiada = {datos.st_ctim.tv_sec, static_cast<std::int32_t>(datos.st_ctim.tv_nsec)};
    }
    // The file system type is asked only where the device changes.
    tarea.delNucleo = tarea.identidad.dispositivo != tarea.dispositivoContenedora
                      && descriptorEnSistemaDelNucleo(numero);
    return true;
}

// Whole records of the shared listing, as many as fit, as getdents64 gives
// them; 0 at its end.
ssize_t leerCompartido(Tarea& tarea, char* destino, std::size_t capacidad)
{
    // The caller calls this only when a listing is taken. Records are copied whole, and a record
    // that does not fit is left at posicion for the next call.
    const std::string& registros = *tarea.compartido.tomado;
    std::size_t& posicion = tarea.compartido.posicion;
    std::size_t copiados = 0;
    while (posicion < registros.size()) {
        const auto* registro = reinterpret_cast<const dirent64*>(registros.data() + posicion);
        if (copiados + registro->d_reclen > capacidad)
            break;
        std::memcpy(destino + copiados, registro, registro->d_reclen);
        copiados += registro->d_reclen;
        posicion += registro->d_reclen;
    }
    return static_cast<ssize_t>(copiados);
}

// Reads a block of the listing into the lote; true at its end.
bool leerBloque(Tarea& tarea, Lote& lote, std::size_t& llenos, const OpcionesDePaso& opciones)
{
    auto& compartido = tarea.compartido;
    // A shared listing is taken only before any record is read (leidas == 0), so it never mixes
    // with a listing partly read from the disk.
    if (opciones.tomar && tarea.leidas == 0 && !compartido.tomado)
        compartido.tomado = opciones.tomar->tomar(tarea.identidad, tarea.cambiada);
    // Reads until bytesPorPaso bytes are filled. One read may go past that, up to capacidadLote,
    // because it is given all the room left in the block.
    while (llenos < bytesPorPaso) {
        char* const destino = lote.bloque.data() + llenos;
        const ssize_t leidos = compartido.tomado ? leerCompartido(tarea, destino, capacidadLote - llenos)
                                                 : getdents64(tarea.descriptor->numero(), destino, capacidadLote - llenos);
        // 0 is the end and a negative value is a failure with errno; either one ends the listing.
        // The kept copy is handed to the store only on a clean end.
        if (leidos <= 0) {
            tarea.errorListado = leidos < 0 ? errno : 0;
            compartido.tomado.reset();
            if (opciones.guardar && leidos == 0 && !compartido.guardado.empty())
                opciones.guardar->guardar(tarea.identidad, tarea.cambiada, std::move(compartido.guardado));
            return true;
        }
        if (opciones.guardar)
            compartido.guardado.append(destino, static_cast<std::size_t>(leidos));
        llenos += static_cast<std::size_t>(leidos);
    }
    return false;
}

} // namespace

// The key is the parent's key plus the record's number in the listing, so keys order by tree
// position: a parent {0,3} with entry 5 gives {0,3,5}.
std::shared_ptr<Tarea> subcarpetaDe(const Tarea& tarea, std::string_view nombre, std::uint32_t numero)
{
    auto sub = std::make_shared<Tarea>();
    sub->clave.reserve(tarea.clave.size() + 1);
    sub->clave = tarea.clave;
    sub->clave.push_back(numero);
    sub->contenedora = tarea.descriptor;
    sub->nombre = nombre;
    sub->dispositivoContenedora = tarea.identidad.dispositivo;
    return sub;
}

ResultadoPaso avanzar(Tarea& tarea, const OpcionesDePaso& opciones)
{
    // If opening fails, the step ends with no lote and errorAlAbrir says why.
    if (!tarea.descriptor && !abrirCarpeta(tarea))
        return {nullptr, true};
    if (tarea.delNucleo)
        return {nullptr, true};
    const int carpeta = tarea.descriptor->numero();
    LotePtr lote(loteLibre());
    std::size_t llenos = 0;
    const bool fin = leerBloque(tarea, *lote, llenos, opciones);
    for (std::size_t posicion = 0; posicion < llenos;) {
        const dirent64& actual = registroEn(lote->bloque.data(), posicion);
        EntradaLeida& entrada = lote->entradas.emplace_back();
        entrada.nombre = actual.d_name;
        entrada.tipo = tipoDe(carpeta, actual);
        // Numbered before the dot check, so numbers follow record positions.
        const std::uint32_t numero = tarea.leidas++;
        if (esPuntoOPuntoPunto(entrada.nombre))
            continue;
        bool esCarpeta = entrada.tipo == TipoListado::carpeta;
        // Unless examinarArchivos is off and the listing already names the entry as a file, it is
        // examined, and the result may show that it is a folder.
        if (!esCarpeta && (opciones.examinarArchivos || !listadoComoArchivo(entrada.tipo))) {
            Examen& examen = entrada.examen.emplace();
            examen.estado = examinarEn(carpeta, actual.d_name, examen.error);
            esCarpeta = examen.estado && examen.estado->esCarpeta;
        }
        // A link to a folder is entered after the tree, if at all: not read ahead.
        if (esCarpeta && entrada.tipo != TipoListado::enlace)
            entrada.subcarpeta = subcarpetaDe(tarea, entrada.nombre, numero);
    }
    // No entry read means no lote.
    if (lote->entradas.empty())
        lote.reset();
    return {std::move(lote), fin};
}
