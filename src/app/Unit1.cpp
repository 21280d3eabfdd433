// The main window's start-up, the choice of folders and days, the menus
// and closing.
#include "Unit1.h"

#include "cajaDias.h"
#include "campoCarpeta.h"
#include "enlaces.h"
#include "modeloResultados.h"
#include "registroDeCopia.h"
#include "selectorFecha.h"

#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

namespace {

// The browser starts at the field's folder while that still exists.
std::string carpetaInicial(const CampoCarpeta* campo)
{
    return sistemaArchivosPosix().existeCarpeta(campo->ruta()) ? campo->ruta() : std::string();
}

} // namespace

TForm1::TForm1(ServiciosPlataforma& plataforma, const std::optional<std::string>& argumento)
    : archivoDeRegistro(rutaDelRegistroDeCopia()), plataforma_(plataforma), regional_(plataforma.regional())
{
    crearControles();
    crearMenus();
    fijarTamanoInicial();
    conectarEventos();
    FormCreate(argumento);
}

void TForm1::FormCreate(const std::optional<std::string>& argumento)
{
    const bool origenDado = argumento && sistemaArchivosPosix().existeCarpeta(*argumento);
    if (origenDado)
        Edit1->fijarRuta(*argumento);
    SpinEdit1Change();
    restaurarAjustes(origenDado);
    actualizarDesdeLaUltimaCopia();
}

void TForm1::btnCarpeta1Click()
{
    const auto elegida = plataforma_.elegirCarpeta(this, carpetaInicial(Edit1), false);
    if (elegida)
        fijarCarpetaOrigen(*elegida);
}

void TForm1::fijarCarpetaOrigen(const std::string& carpeta)
{
    Edit1->fijarRuta(carpeta);
    // Rows a running search found but has not shown yet go too.
    modelo->publicar();
    if (modelo->filas() > 0) {
        ListView1->hide();
        vaciarLista();
        ListView1->show();
    }
    olvidarNoLeidos();
    if (!buscando())
        actualizarAcciones();
    actualizarDesdeLaUltimaCopia();
}

void TForm1::btnCarpeta2Click()
{
    const auto elegida = plataforma_.elegirCarpeta(this, carpetaInicial(Edit2), true);
    if (elegida)
        fijarCarpetaDestino(*elegida);
}

void TForm1::fijarCarpetaDestino(const std::string& carpeta)
{
    Edit2->fijarRuta(carpeta);
    // What the last search said of the old destination no longer holds.
    destinoExcluido_.clear();
    // Without a destination folder the copy cannot start.
    if (modelo->filas() > 0)
        btnCopiar->setEnabled(!Edit2->ruta().empty());
    actualizarDesdeLaUltimaCopia();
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
        // The running command is stopped only when the user says so (a copy
        // after the file being written, as Cancelar stops it); the window
        // closes when it has ended.
        evento->ignore();
        if (cerrarAlTerminar_)
            return;
        const QString pregunta = buscando() ? QStringLiteral("¿Detener la búsqueda y salir?")
                                            : QStringLiteral("¿Detener la copia y salir?");
        avanceEnPausa_(true);
        const bool salir = plataforma_.mensaje(this, TipoMensaje::pregunta, pregunta) == Respuesta::si;
        avanceEnPausa_(false);
        if (salir) {
            detenerComando_ = true;
            cerrarAlTerminar_ = true;
        }
        return;
    }
    guardarAjustes();
    QMainWindow::closeEvent(evento);
}

TForm1::ComandoLargo::ComandoLargo(TForm1& ventana) : ventana_(ventana)
{
    ++ventana_.comandosLargos_;
    // A running command works from the controls' values: they stay.
    ventana_.Restablecervaloresiniciales1->setEnabled(false);
}

TForm1::ComandoLargo::~ComandoLargo()
{
    if (--ventana_.comandosLargos_ == 0)
        ventana_.Restablecervaloresiniciales1->setEnabled(true);
    if (ventana_.comandosLargos_ == 0 && ventana_.cerrarAlTerminar_) {
        ventana_.cerrarAlTerminar_ = false;
        ventana_.close();
    }
}

void TForm1::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LocaleChange) {
        regional_ = plataforma_.regional();
        DateTimePicker1->fijarFormatoDe(QLocale::system());
    }
    // A copy from the command line may have left a note meanwhile.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        actualizarDesdeLaUltimaCopia();
    QMainWindow::changeEvent(evento);
}
