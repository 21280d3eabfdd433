#include "Unit1.h"

#include "busqueda.h"
#include "cajaDias.h"
#include "campoCarpeta.h"
#include "cederConLimite.h"
#include "copia.h"
#include "enlaces.h"
#include "modeloResultados.h"
#include "resumen.h"
#include "rutas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <charconv>

TForm1::TForm1(ServiciosPlataforma& plataforma, const std::optional<std::string>& argumento)
    : plataforma_(plataforma), regional_(plataforma.regional())
{
    crearControles();
    crearMenus();
    fijarTamanoInicial();
    conectarEventos();
    FormCreate(argumento);
}

void TForm1::FormCreate(const std::optional<std::string>& argumento)
{
    if (argumento && sistemaArchivosPosix().existeCarpeta(*argumento))
        Edit1->fijarRuta(*argumento);
    SpinEdit1Change();
}

void TForm1::btnCarpeta1Click()
{
    const std::string inicio = sistemaArchivosPosix().existeCarpeta(Edit1->ruta()) ? Edit1->ruta() : std::string();
    const auto elegida = plataforma_.elegirCarpeta(this, inicio, false);
    if (elegida)
        fijarCarpetaOrigen(*elegida);
}

void TForm1::fijarCarpetaOrigen(const std::string& carpeta)
{
    Edit1->fijarRuta(carpeta);
    if (modelo->filas() > 0) {
        ListView1->hide();
        modelo->vaciar();
        ListView1->show();
    }
    if (!buscando())
        actualizarAcciones();
}

void TForm1::btnCarpeta2Click()
{
    const std::string inicio = sistemaArchivosPosix().existeCarpeta(Edit2->ruta()) ? Edit2->ruta() : std::string();
    const auto elegida = plataforma_.elegirCarpeta(this, inicio, true);
    if (!elegida)
        return;
    Edit2->fijarRuta(*elegida);
    // Without a destination folder the copy cannot start.
    if (modelo->filas() > 0)
        btnCopiar->setEnabled(!Edit2->ruta().empty());
}

void TForm1::SpinEdit1Change()
{
    // A date set from here raises no change of its own.
    const QSignalBlocker sinAviso(DateTimePicker1);
    DateTimePicker1->setDate(QDate::currentDate().addDays(-SpinEdit1->dias()));
}

void TForm1::DateTimePicker1Change()
{
    const QDate hoy = QDate::currentDate();
    const QDate elegida = DateTimePicker1->date();
    if (elegida < hoy) {
        SpinEdit1->setValue(static_cast<int>(std::max<qint64>(1, elegida.daysTo(hoy))));
        return;
    }
    plataforma_.mensaje(this, TipoMensaje::simple, QStringLiteral("La fecha debe ser menor a hoy"));
}

void TForm1::btnBuscarClick()
{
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

    const ComandoLargo comando(*this);
    const std::string origen = Edit1->ruta();
    archivosRevisados = 0;
    ListView1->hide();
    modelo->vaciar();
    actualizarAcciones();
    TimerProgreso->start();
    LabelProgresoCopia->setText(QStringLiteral("Trabajando..."));
    panelEstado0->setText(QStringLiteral("Trabajando..."));
    statusBar()->repaint();
    ProgressBar->setMaximum(contarArchivos(sistemaArchivosPosix(), origen));
    btnBuscar->setEnabled(false);
    repaint();

    CederConLimite ceder(
        [this] {
            modelo->publicar();
            plataforma_.ceder();
        },
        intervaloCeder);
    const ContextoBusqueda contexto{
        sistemaArchivosPosix(),
        regional_,
        [this] { return ComboFecha->currentIndex(); },
        instanteActual,
        [this](FilaResultado&& fila) { modelo->agregar(std::move(fila)); },
        [&ceder] { ceder(); },
    };
    buscarArchivos(contexto, origen, SpinEdit1->dias());
    modelo->publicar();
    mayorEsperaDeBusqueda = ceder.mayorEspera();

    ListView1->show();
    TimerProgreso->stop();
    ProgressBar->setValue(0);
    panelEstado0->clear();
    actualizarTamanoTotal();
    actualizarAcciones();
    if (modelo->filas() == 0)
        plataforma_.mensaje(this, TipoMensaje::informacion, QString::fromUtf8(mensajeSinResultados));
}

void TForm1::btnCopiarClick()
{
    const std::string destino = Edit2->ruta();
    if (destino.empty()) {
        plataforma_.mensaje(this, TipoMensaje::advertencia, QStringLiteral("Seleccione la carpeta de destino."));
        return;
    }
    const QString pregunta = QStringLiteral("Va a copiar ") + panelEstado0->text() + QStringLiteral(" en ") + Edit2->text()
                             + QStringLiteral("\n") + panelEstado1->text() + QStringLiteral(".\n¿Continuar?");
    if (plataforma_.mensaje(this, TipoMensaje::pregunta, pregunta) != Respuesta::si)
        return;

    // The copy works from the rows and folders as they are now, whatever
    // the menus change while it runs.
    const ComandoLargo comando(*this);
    const std::string origen = Edit1->ruta();
    std::vector<std::string> rutas;
    rutas.reserve(modelo->filas());
    for (std::size_t fila = 0; fila < modelo->filas(); ++fila)
        rutas.emplace_back(modelo->texto(fila, 0));

    btnBuscar->setEnabled(false);
    btnCarpeta1->setEnabled(false);
    btnCarpeta2->setEnabled(false);
    ListView1->hide();
    ProgressBarArchivo->show();
    LabelArchivoActual->show();
    LabelProgresoCopia->show();
    ProgressBar->setMaximum(std::max<int>(0, static_cast<int>(rutas.size()) - 1));
    btnCopiar->setEnabled(false);

    CederConLimite ceder([this] { plataforma_.ceder(); }, intervaloCeder);
    AvisosCopia avisos;
    avisos.alEmpezar = [&](std::size_t indice, const std::string& ruta) {
        ProgressBar->setValue(static_cast<int>(indice));
        LabelArchivoActual->setText(QStringLiteral("Copiando ") + QString::fromUtf8(ruta.data(), static_cast<qsizetype>(ruta.size())));
        LabelProgresoCopia->setText(QStringLiteral("%1 de %2").arg(indice + 1).arg(modelo->filas()));
        ceder();
    };
    avisos.reemplazar = [this](const std::string& ruta) {
        return plataforma_.mensaje(this, TipoMensaje::pregunta,
                                   QStringLiteral("El archivo de destino ")
                                       + QString::fromUtf8(ruta.data(), static_cast<qsizetype>(ruta.size()))
                                       + QStringLiteral(" ya existe. ¿Desea remplazarlo?"))
               == Respuesta::si;
    };
    avisos.progreso = [&](std::int64_t total, std::int64_t copiados) {
        ceder();
        progresoCopia(total, copiados);
    };
    const ResumenCopia resumen = copiarArchivos(sistemaArchivosPosix(), rutas, origen, destino, avisos);

    ProgressBarArchivo->hide();
    LabelArchivoActual->hide();
    LabelProgresoCopia->hide();
    btnBuscar->setEnabled(true);
    btnCarpeta1->setEnabled(true);
    btnCarpeta2->setEnabled(true);
    ListView1->show();
    if (resumen.fallos.empty())
        plataforma_.mensaje(this, TipoMensaje::informacion, QStringLiteral("Copia de archivos finalizada!"));
    else
        plataforma_.mensaje(this, TipoMensaje::advertencia, QString::fromStdString(textoDeFallos(resumen, rutas.size())));
    btnCopiar->setEnabled(true);
    plataforma_.abrir(urlDeRuta(destino));
}

void TForm1::progresoCopia(std::int64_t total, std::int64_t copiados)
{
    // An empty file is complete as soon as it is made.
    ProgressBarArchivo->setValue(total > 0 ? static_cast<int>(copiados * 100 / total) : 100);
}

void TForm1::TimerProgresoTimer()
{
    ProgressBar->setValue(archivosRevisados);
    ProgressBar->repaint();
}

void TForm1::ListView1ColumnClick(int columna)
{
    columnaOrden = columna;
    modelo->ordenar(columnaOrden, regional_, QDate::currentDate().year());
}

void TForm1::actualizarTamanoTotal()
{
    if (modelo->filas() == 0) {
        panelEstado0->clear();
        panelEstado1->clear();
        return;
    }
    std::int64_t total = 0;
    for (std::size_t fila = 0; fila < modelo->filas(); ++fila) {
        const std::string_view bytes = modelo->texto(fila, 4);
        std::int64_t valor = 0;
        if (std::from_chars(bytes.data(), bytes.data() + bytes.size(), valor).ec == std::errc())
            total += valor;
    }
    panelEstado1->setText(QString::fromStdString(textoTamanoTotal(total, regional_.separadorDecimal)));
    panelEstado0->setText(QString::fromStdString(textoCantidadArchivos(static_cast<std::int64_t>(modelo->filas()))));
}

void TForm1::actualizarAcciones()
{
    const int seleccionadas = filasSeleccionadas();
    Abrir1->setEnabled(seleccionadas == 1);
    Abrircarpetacontenedora1->setEnabled(seleccionadas == 1);
    Quitarseleccionadosdelalista1->setEnabled(seleccionadas >= 1);
    if (modelo->filas() == 0)
        btnCopiar->setEnabled(false);
    else if (!Edit2->ruta().empty())
        btnCopiar->setEnabled(true);
    btnBuscar->setEnabled(!Edit1->ruta().empty());
}

void TForm1::ListView1Change()
{
    if (!buscando())
        actualizarAcciones();
}

void TForm1::Quitarseleccionadosdelalista1Click()
{
    std::vector<int> filas;
    for (const QModelIndex& indice : ListView1->selectionModel()->selectedRows())
        filas.push_back(indice.row());
    std::sort(filas.begin(), filas.end());
    modelo->quitar(filas);
    actualizarTamanoTotal();
    if (!buscando())
        actualizarAcciones();
}

void TForm1::ListView1DblClick()
{
    if (Abrir1->isEnabled())
        Abrir1->trigger();
}

void TForm1::Abrir1Click()
{
    if (const auto ruta = rutaSeleccionada())
        plataforma_.abrir(urlDeRuta(*ruta));
}

void TForm1::Abrircarpetacontenedora1Click()
{
    if (const auto ruta = rutaSeleccionada())
        plataforma_.abrir(urlDeRuta(carpetaContenedora(*ruta, estiloNativo)));
}

void TForm1::Salir1Click()
{
    close();
}

void TForm1::Ayudarpida1Click()
{
    if (FrmAyuda != nullptr)
        FrmAyuda->exec();
}

void TForm1::AcercadeTarvelo1Click()
{
    if (FormAcerca != nullptr)
        FormAcerca->exec();
}

void TForm1::MegustaesteprogramaDonar1Click()
{
    plataforma_.abrir(urlDeDonacion());
}

void TForm1::Msprogramas1Click()
{
    plataforma_.abrir(urlDeMasProgramas());
}

void TForm1::closeEvent(QCloseEvent* evento)
{
    if (comandosLargos_ > 0) {
        cerrarAlTerminar_ = true;
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

TForm1::ComandoLargo::ComandoLargo(TForm1& ventana) : ventana_(ventana)
{
    ++ventana_.comandosLargos_;
}

TForm1::ComandoLargo::~ComandoLargo()
{
    if (--ventana_.comandosLargos_ == 0 && ventana_.cerrarAlTerminar_) {
        ventana_.cerrarAlTerminar_ = false;
        ventana_.close();
    }
}

int TForm1::filasSeleccionadas() const
{
    return static_cast<int>(ListView1->selectionModel()->selectedRows().size());
}

std::optional<std::string> TForm1::rutaSeleccionada() const
{
    const QModelIndexList filas = ListView1->selectionModel()->selectedRows();
    if (filas.size() != 1)
        return std::nullopt;
    return std::string(modelo->texto(static_cast<std::size_t>(filas.front().row()), 0));
}

bool TForm1::buscando() const
{
    return TimerProgreso->isActive();
}

bool TForm1::eventFilter(QObject* objeto, QEvent* evento)
{
    // The Delete key in the list removes the selected rows, then goes on to the list.
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete && Quitarseleccionadosdelalista1->isEnabled())
        Quitarseleccionadosdelalista1->trigger();
    return QMainWindow::eventFilter(objeto, evento);
}

void TForm1::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LocaleChange) {
        regional_ = plataforma_.regional();
        DateTimePicker1->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    }
    QMainWindow::changeEvent(evento);
}
