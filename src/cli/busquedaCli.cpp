#include "busquedaCli.h"

#include <charconv>

void buscarFilas(const OpcionesCli& opciones, const ConfiguracionRegional& regional,
                 const std::function<void(FilaResultado&&)>& alEncontrar)
{
    const int indiceTipoFecha = opciones.soloCreados ? indiceSoloCreados : 0;
    const ContextoBusqueda contexto{
        sistemaArchivosPosix(), regional, [indiceTipoFecha] { return indiceTipoFecha; }, instanteActual, alEncontrar,
        [] {},
    };
    archivosRevisados = 0;
    buscarArchivos(contexto, opciones.origen, opciones.dias);
}

std::int64_t bytesDe(const FilaResultado& fila)
{
    std::int64_t bytes = 0;
    std::from_chars(fila.bytes.data(), fila.bytes.data() + fila.bytes.size(), bytes);
    return bytes;
}
