// The copy command: every listed file below the destination, with progress.
#include "Unit1.h"

#include "campoCarpeta.h"
#include "cederConLimite.h"
#include "avanceCopia.h"
#include "copia.h"
#include "etiquetaRecortada.h"
#include "modeloResultados.h"
#include "planCopia.h"
#include "politicaRecursos.h"
#include "ordenResultados.h"
#include "registroDeCopia.h"
#include "resumen.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

// A copy that lasts longer than this tells its end with a desktop
// notification when the window is not in front.
constexpr std::chrono::seconds copiaLarga{10};

} // namespace

// Runs the whole copy command. It checks the destination and the file limit, and takes a snapshot
// of the rows. It asks for confirmation with the plan, then hands copiarArchivos a set of
// callbacks that move the bars and answer replace questions. Afterwards it restores the window,
// writes the log and reports the result.
void TForm1::btnCopiarClick()
{
    const std::string destino = Edit2->ruta();
    if (destino.empty()) {
        plataforma_.mensaje(this, TipoMensaje::advertencia, QStringLiteral("Seleccione la carpeta de destino."));
        return;
    }
    // limiteDeArchivosEscaso gives a text only when the limit falls short. That text gets a
    // capital first letter and a final period before it is shown, and the command ends before
    // anything is disabled.
    if (const auto escaso = limiteDeArchivosEscaso()) {
        QString texto = QString::fromStdString(*escaso) + u'.';
        texto[0] = texto[0].toUpper();
        plataforma_.mensaje(this, TipoMensaje::advertencia, texto);
        return;
    }
    // The copy works from the rows and folders as they are now, whatever
    // the menus change while it runs.
    const std::string origen = Edit1->ruta();
    // rutas and tamanos stay parallel: index i of both is row i. AvanceCopia keeps the sizes, and
    // alEmpezar tells it by index which file has started.
    std::vector<std::string> rutas;
    std::vector<std::int64_t> tamanos;
    rutas.reserve(modelo->filas());
    tamanos.reserve(modelo->filas());
    for (std::size_t fila = 0; fila < modelo->filas(); ++fila) {
        rutas.emplace_back(modelo->ruta(fila));
        tamanos.push_back(modelo->bytes(fila));
    }
    // What the copy will do at the destination, and whether it fits there.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is pushed only around the planning, and restoreOverrideCursor must follow to
    // pop it again.
    const PlanCopia plan = planearCopia(rutas, origen, destino);
    QApplication::restoreOverrideCursor();
    // The count is written as status panel 0 shows it after a search (the
    // panel may say "Búsqueda detenida" instead).
    const QString pregunta = QStringLiteral("Va a copiar ")
                             + QString::fromStdString(textoCantidadArchivos(static_cast<std::int64_t>(modelo->filas())))
                             + QStringLiteral(" en ") + Edit2->text()
                             + QStringLiteral("\n") + panelEstado1->text() + QStringLiteral(".\n")
                             + QString::fromStdString(textoPlanCopia(plan, regional_.separadorDecimal))
                             + (destinoExcluido_.empty() ? QString()
                                                         : QStringLiteral("La carpeta de destino está dentro de la de "
                                                                          "origen: sus archivos no se buscaron ni se "
                                                                          "copian.\n"))
                             + QStringLiteral("¿Continuar?");
    // Any answer other than yes leaves the window untouched, because nothing has been hidden or
    // disabled yet.
    if (plataforma_.mensaje(this, TipoMensaje::pregunta, pregunta) != Respuesta::si)
        return;

    const ComandoLargo comando(*this);
    // inicio, from reloj, measures how long the copy took, for the notification. inicioEnElReloj
    // is wall-clock time, for the log header.
    const auto inicio = reloj();
    const QDateTime inicioEnElReloj = QDateTime::currentDateTime();
    btnBuscar->setEnabled(false);
    btnCarpeta1->setEnabled(false);
    btnCarpeta2->setEnabled(false);
    ListView1->hide();
    ProgressBarArchivo->show();
    LabelArchivoActual->show();
    LabelProgresoCopia->show();
    // This flag is cleared before the cancel button shows, so a stop from an earlier command
    // cannot end this copy. avisos.detener reads it during the copy.
    detenerComando_ = false;
    btnCancelarCopia->show();
    // One file still gets a bar that can fill (a range of 0 to 0 is a busy bar).
    ProgressBar->setMaximum(std::max<int>(1, static_cast<int>(rutas.size()) - 1));
    btnCopiar->setEnabled(false);

    CederConLimite ceder([this] { plataforma_.ceder(); }, intervaloCeder);
    AvanceCopia avance(std::move(tamanos), reloj);
    const auto textoDeAvance = [&] { panelEstado1->setText(QString::fromStdString(avance.texto(regional_.separadorDecimal))); };
    CederConLimite mostrarAvance(textoDeAvance, intervaloAvance);
    // A question (replace, or stop and quit) waits with the bytes done so far
    // on show, and its time is no copy time.
    avanceEnPausa_ = [&](bool pausa) {
        if (!pausa) {
            avance.reanudar();
            return;
        }
        avance.pausar();
        textoDeAvance();
    };
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) {
        ProgressBar->setValue(static_cast<int>(indice));
        LabelArchivoActual->fijarRuta(QStringLiteral("Copiando "), textoDeRuta(ruta));
        LabelProgresoCopia->setText(QStringLiteral("%1 de %2").arg(indice + 1).arg(modelo->filas()));
        avance.archivo(indice);
        mostrarAvance();
        ceder();
    };
    // The dialog's answer is mapped onto Reemplazo. Any answer not listed becomes Reemplazo::no.
    // The progress is paused around the dialog, so waiting time does not count as copy time.
    avisos.reemplazar = [this](const ArchivoExistente& existente) {
        avanceEnPausa_(true);
        const Respuesta respuesta = plataforma_.preguntarReemplazo(
            this, textoDeRuta(existente.destino), QString::fromStdString(textoComparacion(existente, regional_)));
        avanceEnPausa_(false);
        switch (respuesta) {
        case Respuesta::si: return Reemplazo::si;
        case Respuesta::siATodo: return Reemplazo::siATodo;
        case Respuesta::noATodo: return Reemplazo::noATodo;
        case Respuesta::cancelar: return Reemplazo::cancelar;
        default: return Reemplazo::no;
        }
    };
    avisos.modo = ModoReemplazo::preguntar;
    // total and copiados are the byte counts of the current file. They feed both the overall text
    // and the per-file bar in progresoCopia.
    avisos.progreso = [&](std::int64_t total, std::int64_t copiados) {
        avance.avance(copiados);
        mostrarAvance();
        ceder();
        progresoCopia(total, copiados);
    };
    avisos.detener = [this] { return detenerComando_; };
    avisos.carpetasVistas = &carpetasVistas_;
    const ResumenCopia resumen = copiarArchivos(rutas, origen, destino, avisos);
    // A do-nothing lambda replaces the previous one, so a later pause or resume cannot reach this
    // method's finished locals.
    avanceEnPausa_ = [](bool) {};

    ProgressBarArchivo->hide();
    LabelArchivoActual->hide();
    LabelProgresoCopia->hide();
    btnCancelarCopia->hide();
    btnBuscar->setEnabled(true);
    btnCarpeta1->setEnabled(true);
    btnCarpeta2->setEnabled(true);
    ListView1->show();
    actualizarTamanoTotal();
    // The copy is noted as the last good one before the summary is built. If noting fails, the
    // returned line is appended to the summary; otherwise it is empty.
    const QString sinNota = anotarSiTerminoBien(resumen, origen, destino);
    const QString resumenFinal = resumen.falloDestino
                              ? QStringLiteral("No se pudo crear ni abrir la carpeta de destino ") + textoDeRuta(destino)
                                    + QStringLiteral(": ") + QString::fromStdString(motivoDe(*resumen.falloDestino))
                              : QString::fromStdString(textoFinalDeCopia(resumen, rutas.size())) + sinNota;
    // The log is written before the close-at-end return, so even a copy stopped to quit leaves its
    // record.
    const QString final = guardarRegistroDeCopia(inicioEnElReloj, origen, destino, resumenFinal);
    // Asked to stop and quit: the window closes without a summary.
    if (cerrarAlTerminar_) {
        btnCopiar->setEnabled(true);
        return;
    }
    // The notification is sent only for copies longer than copiaLarga while another window is in
    // front. It carries just the first line of the final text.
    if (reloj() - inicio > copiaLarga && !isActiveWindow())
        plataforma_.notificar(QStringLiteral("Tarvelo: copia terminada"), final.section(u'\n', 0, 0));
    // A failed note of the last copy also counts as a fault, so the message shows a warning rather
    // than information.
    const bool conFallos = resumen.falloDestino || !resumen.fallos.empty() || resumen.finDelDestino || !sinNota.isEmpty();
    plataforma_.mensaje(this, conFallos ? TipoMensaje::advertencia : TipoMensaje::informacion, final);
    btnCopiar->setEnabled(true);
    // The destination is opened unless the copy was stopped or the destination failed or ran out.
    // Copies where single files failed still open it.
    if (!resumen.detenida && !resumen.falloDestino && !resumen.finDelDestino)
        plataforma_.abrir(urlDeRuta(destino));
}

// Builds the summary in this order: totals, one line per failed file, each copy note, then why the
// destination ended, if it did.
std::string TForm1::textoFinalDeCopia(const ResumenCopia& resumen, std::size_t archivos) const
{
    std::string final = textoResumen(resumen, archivos, regional_.separadorDecimal) + lineasDeFallos(resumen.fallos);
    for (const std::string& nota : notasDeCopia(resumen))
        final += "\n" + nota;
    if (resumen.finDelDestino)
        final += "\n" + motivoDelFinal(*resumen.finDelDestino);
    return final;
}

// Saves the log with a local short-format start time. On success it returns final unchanged; on
// failure it adds a line naming archivoDeRegistro, so the user learns of it.
QString TForm1::guardarRegistroDeCopia(const QDateTime& inicio, const std::string& origen, const std::string& destino,
                                      const QString& final)
{
    const QString texto = QStringLiteral("Copia del %1\nOrigen: %2\nDestino: %3\n\n%4\n")
                              .arg(QLocale::system().toString(inicio, QLocale::ShortFormat), textoDeRuta(origen),
                                   textoDeRuta(destino), final);
    if (escribirRegistroDeCopia(archivoDeRegistro, texto))
        return final;
    return final + QStringLiteral("\nNo se pudo guardar el registro de la copia en ") + archivoDeRegistro
           + QStringLiteral(".");
}

// encodeName turns the log's name into the local 8-bit file-name form that abrirRuta takes as a
// std::string.
void TForm1::Verregistrodelaultimacopia1Click()
{
    if (!QFileInfo::exists(archivoDeRegistro)) {
        plataforma_.mensaje(this, TipoMensaje::informacion, QStringLiteral("Todavía no se hizo ninguna copia."));
        return;
    }
    abrirRuta(QFile::encodeName(archivoDeRegistro).toStdString());
}

// Sets the per-file bar as a percent, computed in 64 bits before narrowing. For example, 500 of
// 2000 bytes gives 500*100/2000 = 25.
void TForm1::progresoCopia(std::int64_t total, std::int64_t copiados)
{
    // An empty file is complete as soon as it is made.
    ProgressBarArchivo->setValue(total > 0 ? static_cast<int>(copiados * 100 / total) : 100);
}
