// "Desde la última copia": the date from the note of the last good copy of
// the pair, and the note a good copy from the window leaves, as the command
// line's --desde-la-ultima reads and leaves it.
#include "Unit1.h"

#include "cajaDias.h"
#include "campoCarpeta.h"
#include "motivos.h"
#include "ultimaCopia.h"

#include <QDateTime>
#include <QPushButton>

#include <algorithm>
#include <cerrno>

namespace {

using Momento = std::chrono::system_clock::time_point;

QDateTime fechaHoraDe(Momento momento)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(momento.time_since_epoch()).count());
}

// The day count whose search takes every file changed since desde: back to
// its date, and never fewer than the whole days since (a day of 25 hours
// may lie between).
int diasDesde(Momento desde)
{
    const qint64 hastaSuFecha = fechaHoraDe(desde).date().daysTo(QDate::currentDate());
    const std::int64_t enteros = diasEntre(instanteActual(), instanteDe(desde));
    return static_cast<int>(std::max<std::int64_t>({1, hastaSuFecha, enteros}));
}

} // namespace

void TForm1::actualizarDesdeLaUltimaCopia()
{
    const auto desactivar = [this](const QString& motivo) {
        btnDesdeLaUltimaCopia->setEnabled(false);
        btnDesdeLaUltimaCopia->setToolTip(motivo);
    };
    if (Edit1->ruta().empty() || Edit2->ruta().empty())
        return desactivar(QStringLiteral("Elija antes las carpetas de origen y de destino."));
    const auto ultima = ultimaCopiaCorrecta(Edit1->ruta(), Edit2->ruta());
    if (!ultima)
        return desactivar(
            QStringLiteral("Todavía no hay una copia correcta de esta carpeta de origen en esta carpeta de destino."));
    // As the command line, a note from a clock that was put back since is
    // not taken.
    if (*ultima > std::chrono::system_clock::now())
        return desactivar(QStringLiteral("La última copia anotada empezó después de la hora actual: revise el reloj."));
    btnDesdeLaUltimaCopia->setEnabled(true);
    btnDesdeLaUltimaCopia->setToolTip(QStringLiteral("Buscar los archivos cambiados desde la última copia correcta de "
                                                     "esta carpeta de origen en esta carpeta de destino (%1).")
                                          .arg(QLocale::system().toString(fechaHoraDe(*ultima), QLocale::ShortFormat)));
}

void TForm1::btnDesdeLaUltimaCopiaClick()
{
    // The note may have changed since the button was enabled.
    actualizarDesdeLaUltimaCopia();
    if (!btnDesdeLaUltimaCopia->isEnabled())
        return;
    // The same margin for the clocks that stamp files as the command line's.
    const auto ultima = ultimaCopiaCorrecta(Edit1->ruta(), Edit2->ruta());
    if (ultima)
        SpinEdit1->setValue(diasDesde(*ultima - margenDeRelojes));
}

QString TForm1::anotarSiTerminoBien(const ResumenCopia& resumen, const std::string& origen, const std::string& destino)
{
    const bool bien = !resumen.detenida && !resumen.falloDestino && !resumen.finDelDestino && resumen.fallos.empty();
    if (!bien || !busquedaCompleta_)
        return {};
    // A search of fewer days than the last note lies back did not look at
    // the files changed in between: noting this copy would leave them out
    // of every copy "since the last" from now on.
    const BusquedaCompleta& busqueda = *busquedaCompleta_;
    if (const auto ultima = ultimaCopiaCorrecta(origen, destino);
        ultima && *ultima <= busqueda.inicio
        && diasEntre(instanteDe(busqueda.fin), instanteDe(*ultima - margenDeRelojes)) > busqueda.dias)
        return {};
    if (anotarCopiaCorrecta(origen, destino, busqueda.inicio)) {
        actualizarDesdeLaUltimaCopia();
        return {};
    }
    const int numero = errno;
    const QString carpeta = QString::fromStdString(carpetaDeEstado());
    return QStringLiteral("\nNo se pudo anotar esta copia como la última correcta en %1: %2.")
        .arg(carpeta.isEmpty() ? QStringLiteral("la carpeta de estado (sin HOME)") : carpeta,
             QString::fromStdString(textoDeError(numero)));
}
