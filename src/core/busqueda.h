#pragma once
// The folder scan: counts the files below a folder and lists those whose
// chosen time stamp lies within a number of days of now, or from an
// instant on.
#include "carpetasVistas.h"
#include "exclusiones.h"
#include "fechaHora.h"
#include "sistemaArchivos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// File entries examined by the running search; the caller resets it and the
// progress display reads it.
extern std::int32_t archivosRevisados;

// One line of the result list: the file's full path, its byte count and its
// two time stamps as local date-time values. The texts of the size and date
// columns are made from these where the row is shown or written.
struct FilaResultado {
    std::string ruta;
    std::int64_t bytes = 0;
    FechaHora modificado;
    FechaHora creado;
    // The same stamps as instants, for texts that give the offset from UTC.
    Instante instanteModificado = {};
    Instante instanteCreado = {};
};

// Index of the date-kind selector: 1 selects the creation stamp, any other
// the modification stamp.
constexpr int indiceSoloCreados = 1;

// What a search takes from outside. The date kind and the clock are read
// again for every file; the yield runs after every entry.
struct ContextoBusqueda {
    SistemaArchivos& sistema;
    std::function<int()> indiceTipoFecha;
    std::function<Instante()> ahora;
    std::function<void(FilaResultado&&)> agregarFila;
    std::function<void()> ceder;
    // A folder or file that could not be read (the source folder too): its
    // full path as rows give it, the Spanish reason, and whether it is a folder.
    std::function<void(const std::string& ruta, const std::string& motivo, bool esCarpeta)> alNoPoderLeer = {};
    // A folder left out of the scan (the destination inside the source),
    // and what is told its path when it is met; the source folder itself is
    // never left out.
    std::optional<Identidad> excluida = std::nullopt;
    std::function<void(const std::string& ruta)> alExcluir = {};
    // Asked after every entry: true ends the search there, the rows found
    // so far kept.
    std::function<bool()> detener = {};
    // Files and folders left out by pattern (exclusiones.h).
    Exclusiones exclusiones = {};
    // Where the identity of each folder that gives rows is noted, for the
    // copy of the rows. May be null.
    CarpetasVistas* carpetasVistas = nullptr;
};

// Files (entries that are not folders, links followed) in the whole tree,
// the excluded folder and the patterns' entries left out as the search
// leaves them. ceder runs after every entry with the count so far; detener
// ends the count early.
std::int32_t contarArchivos(SistemaArchivos& sistema, const std::string& carpeta,
                            std::optional<Identidad> excluida = std::nullopt,
                            const std::function<void(std::int32_t cuenta)>& ceder = {},
                            std::function<bool()> detener = {}, Exclusiones exclusiones = {});

// Appends a row for every matching file of the tree, in listing order. False
// when the folder itself could not be listed.
bool buscarArchivos(const ContextoBusqueda& contexto, const std::string& carpeta, std::int64_t dias);
// The same for the files whose chosen stamp is desde or later.
bool buscarArchivosDesde(const ContextoBusqueda& contexto, const std::string& carpeta, Instante desde);
