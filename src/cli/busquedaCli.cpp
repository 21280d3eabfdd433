#include "busquedaCli.h"

#include "resumen.h"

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
    return leerBytes(fila.bytes).value_or(0);
}
