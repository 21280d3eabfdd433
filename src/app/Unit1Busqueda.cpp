// The search command: count, scan with yields, then the list's totals and states.
#include "Unit1.h"

#include "busqueda.h"
#include "cajaDias.h"
#include "campoCarpeta.h"
#include "cederConLimite.h"
#include "listadosCompartidos.h"
#include "modeloResultados.h"
#include "resumen.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <stop_token>
#include <thread>
#include <utility>

void TForm1::btnBuscarClick()
{
    // While a search runs the button reads "Detener" and stops it.
    if (buscando()) {
        detenerComando_ = true;
        return;
    }
    const auto vacioSinBlancos = [this] {
        const std::string& texto = Edit1->ruta();
        return std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
    };
    if (vacioSinBlancos()) {
        btnCarpeta1Click();
        if (vacioSinBlancos())
            return;
    }
    if (Edit1->text().size() <= 3
        && plataforma_.mensaje(this, TipoMensaje::pregunta,
                               QStringLiteral("Atención: ¿Escanear directorio raiz? Puede tardar mucho tiempo "
                                              "dependiendo de la cantidad de archivos."))
               != Respuesta::si)
        return;

    const bool porTeclado = std::exchange(busquedaPorTeclado_, false);
    const ComandoLargo comando(*this);
    const std::string origen = Edit1->ruta();
    const auto inicio = std::chrono::system_clock::now();
    const std::int64_t dias = SpinEdit1->dias();
    // A destination inside the source is left out, as the command line
    // leaves it out: its files are no files to back up.
    const auto destino = Edit2->ruta().empty() ? std::nullopt : sistemaArchivosPosix().examinar(Edit2->ruta());
    const auto excluida = destino ? std::optional(destino->identidad) : std::nullopt;
    destinoExcluido_.clear();
    archivosRevisados = 0;
    ListView1->hide();
    vaciarLista();
    // The rows carry numbers; their size and date texts are made, when shown,
    // with the settings of this search.
    modelo->fijarRegional(regional_);
    olvidarNoLeidos();
    actualizarAcciones();
    TimerProgreso->start();
    detenerComando_ = false;
    btnBuscar->setText(QStringLiteral("Detener"));
    btnBuscar->setEnabled(true);
    LabelProgresoCopia->setText(QStringLiteral("Trabajando..."));
    panelEstado0->setText(QStringLiteral("Trabajando..."));
    statusBar()->repaint();
    // The files are counted beside the scan, on a thread of their own: the
    // count only gives the bar its maximum, and counting first would read
    // every folder twice in a row. It runs at the scan's own priority, so
    // the bar gets its maximum early and moves. Until the count is known the
    // bar's maximum is the largest count there can be, so the bar stays empty.
    // The count gets ahead of the scan soon, as it examines no files, and
    // hands it the folders' listings, so each folder is read once. A scan
    // that writes few rows catches up with it: then the count stops, as it
    // could only read every folder a second time, and gives no maximum. Until the
    // count is known the bar is a busy indicator and the status bar says how
    // many files were examined and found so far.
    ProgressBar->setRange(0, 0);
    constexpr std::int32_t sinCuenta = -1;
    std::atomic<std::int32_t> cuenta = sinCuenta;
    const auto listados = std::make_shared<ListadosCompartidos>();
    std::jthread contador([&cuenta, origen, excluida, listados](const std::stop_token& parada) {
        try {
            const std::int32_t total = contarArchivos(*sistemaQueGuardaListados(listados), origen, excluida, {},
                                                      [&parada, &listados] {
                                                          return parada.stop_requested() || listados->alcanzada();
                                                      });
            if (!parada.stop_requested() && !listados->alcanzada())
                cuenta = total;
        } catch (const std::exception&) {
            // Without a count the bar stays empty; the scan goes on.
        }
    });
    const auto ponerMaximo = [&] {
        const std::int32_t total = cuenta;
        if (total != sinCuenta && ProgressBar->maximum() != total)
            ProgressBar->setMaximum(total);
    };
    repaint();

    CederConLimite mostrarCuentas([this] { panelEstado1->setText(textoRevisados(archivosRevisados, modelo->filas())); },
                                  intervaloCuentas);
    CederConLimite ceder(
        [&] {
            ponerMaximo();
            modelo->publicar();
            mostrarCuentas();
            plataforma_.ceder();
        },
        intervaloCeder);
    const auto sistema = sistemaQueTomaListados(listados);
    ContextoBusqueda contexto{
        *sistema,
        [this] { return ComboFecha->currentIndex(); },
        instanteActual,
        [this](FilaResultado&& fila) { modelo->agregar(std::move(fila)); },
        [&ceder] { ceder(); },
    };
    contexto.detener = [this] { return detenerComando_; };
    contexto.excluida = excluida;
    contexto.carpetasVistas = &carpetasVistas_;
    contexto.alExcluir = [this](const std::string& ruta) { destinoExcluido_ = ruta; };
    // Nothing is said while the scan runs; what could not be read is told at
    // its end.
    contexto.alNoPoderLeer = [this](const std::string& ruta, const std::string& motivo, bool esCarpeta) {
        noLeidos_.push_back({ruta, motivo});
        carpetasNoLeidas_ += esCarpeta ? 1 : 0;
    };
    buscarArchivos(contexto, origen, dias);
    modelo->publicar();
    mayorEsperaDeBusqueda = ceder.mayorEspera();
    // The count is not needed any more; a search that ran to its end has
    // examined every file.
    contador.request_stop();
    contador.join();
    if (!detenerComando_)
        ProgressBar->setMaximum(archivosRevisados);
    if (!detenerComando_ && noLeidos_.empty())
        busquedaCompleta_ = BusquedaCompleta{inicio, std::chrono::system_clock::now(), dias};

    ListView1->show();
    TimerProgreso->stop();
    btnBuscar->setText(QStringLiteral("Buscar"));
    ProgressBar->setValue(0);
    panelEstado0->clear();
    actualizarTamanoTotal();
    actualizarAcciones();
    mostrarNoLeidos();
    if (porTeclado && modelo->filas() > 0)
        enfocarPrimeraFila();
    if (detenerComando_)
        panelEstado0->setText(QStringLiteral("Búsqueda detenida"));
    else if (modelo->filas() == 0)
        plataforma_.mensaje(this, TipoMensaje::informacion, QString::fromUtf8(mensajeSinResultados));
}

QString textoRevisados(std::int64_t revisados, std::size_t encontrados)
{
    return QStringLiteral("%1 archivos revisados, %2 encontrados").arg(revisados).arg(encontrados);
}

void TForm1::TimerProgresoTimer()
{
    // The bar repaints itself at once when the new value changes its look;
    // painting it again for nothing would cost more than the scan between
    // two ticks. A busy bar (no count yet) shows no position, yet Qt paints
    // it again for every new value: some 3 ms a tick, most of a yield.
    if (ProgressBar->maximum() == 0)
        return;
    ProgressBar->setValue(archivosRevisados);
}

void TForm1::olvidarNoLeidos()
{
    noLeidos_.clear();
    carpetasNoLeidas_ = 0;
    mostrarNoLeidos();
}

void TForm1::mostrarNoLeidos()
{
    const auto archivos = static_cast<std::int64_t>(noLeidos_.size()) - carpetasNoLeidas_;
    panelNoLeidos->setText(
        noLeidos_.empty() ? QString() : QString::fromStdString(textoNoLeidos(carpetasNoLeidas_, archivos)));
    panelNoLeidos->setVisible(!noLeidos_.empty());
}

void TForm1::panelNoLeidosClick()
{
    plataforma_.mensaje(this, TipoMensaje::advertencia,
                        QString::fromStdString("No se pudieron leer:" + lineasDeFallos(noLeidos_)));
}
