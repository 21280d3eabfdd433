#pragma once
// The main window: source folder, age, search, result list, destination
// and copy. Handlers read the controls, call core and write the controls.
#include "configuracionRegional.h"
#include "copia.h"
#include "plataforma.h"

#include <QMainWindow>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Anclaje;
class CajaDias;
class CampoCarpeta;
class EtiquetaRecortada;
class ModeloResultados;
class QAction;
class QComboBox;
class QDateTime;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeView;
class SelectorFecha;

// "1200 archivos revisados, 35 encontrados": a running search's counts.
QString textoRevisados(std::int64_t revisados, std::size_t encontrados);

class TForm1 final : public QMainWindow {
public:
    // argumento: the first command-line argument, if any.
    TForm1(ServiciosPlataforma& plataforma, const std::optional<std::string>& argumento);

    // Controls, named as the layout names them.
    QFrame* Bevel1;
    QLabel *Label1, *Label2, *Label3, *Label4, *LabelProgresoCopia, *Label5;
    EtiquetaRecortada* LabelArchivoActual;
    QProgressBar *ProgressBarArchivo, *ProgressBar;
    CampoCarpeta* Edit1;
    QTreeView* ListView1;
    ModeloResultados* modelo;
    QLabel *panelEstado0, *panelEstado1;
    // After a search that could not read some folders or files: how many;
    // a click shows which.
    QToolButton* panelNoLeidos;
    CajaDias* SpinEdit1;
    CampoCarpeta* Edit2;
    SelectorFecha* DateTimePicker1;
    QPushButton *btnBuscar, *btnCopiar, *btnCancelarCopia;
    // Sets the date to the start of the last good copy of this source into
    // this destination.
    QPushButton* btnDesdeLaUltimaCopia;
    QComboBox* ComboFecha;
    QToolButton *btnCarpeta1, *btnCarpeta2;
    QTimer* TimerProgreso;
    QMenu *Archivo1, *Ayuda1, *PopupMenu1;
    QAction *Seleccionarcarpetaorigen1, *Seleccionarcarpetadestino1, *Restablecervaloresiniciales1, *Salir1;
    QAction* Verregistrodelaultimacopia1;
    QAction *Ayudarpida1, *AcercadeTarvelo1, *MegustaesteprogramaDonar1, *Msprogramas1;
    QAction *Abrir1, *Abrircarpetacontenedora1, *Quitarseleccionadosdelalista1;
    // The pop-up's sorting by each column, for the keyboard.
    QMenu* Ordenarpor1;

    int columnaOrden = 0;

    // The start-up values that "Restablecer valores iniciales" brings back.
    static constexpr int diasIniciales = 7;
    // The area the controls were drawn in: the client area less the status bar.
    static constexpr QSize areaDibujada{784, 479};
    static constexpr int columnasConAncho = 4;
    static constexpr int anchosIniciales[columnasConAncho] = {360, 100, 140, 140};

    // The help and About windows, made at start-up after this one.
    QDialog* FrmAyuda = nullptr;
    QDialog* FormAcerca = nullptr;

    // The least time between two yields of a search (tests make it zero).
    std::chrono::steady_clock::duration intervaloCeder = std::chrono::milliseconds(5);
    // The clock of the copy's speed and time left, and the least time
    // between two updates of that text (tests set both).
    std::function<std::chrono::steady_clock::time_point()> reloj = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::duration intervaloAvance = std::chrono::milliseconds(250);
    // The least time between two updates of the search's counts in the
    // status bar (each one is also news for a screen reader).
    std::chrono::steady_clock::duration intervaloCuentas = std::chrono::milliseconds(250);
    // The log the last copy's summary and failures are kept in.
    QString archivoDeRegistro;
    // The longest time the window waited between two yields of the last
    // search, for measuring.
    std::chrono::steady_clock::duration mayorEsperaDeBusqueda{};

    // Handlers.
    void btnCarpeta1Click();
    void btnCarpeta2Click();
    void SpinEdit1Change();
    void DateTimePicker1Change();
    void btnDesdeLaUltimaCopiaClick();
    void btnBuscarClick();
    void TimerProgresoTimer();
    void btnCopiarClick();
    void progresoCopia(std::int64_t total, std::int64_t copiados);
    void ListView1ColumnClick(int columna);
    void ListView1Change();
    void ListView1DblClick();
    void Abrir1Click();
    void Abrircarpetacontenedora1Click();
    void Quitarseleccionadosdelalista1Click();
    // Opens the last copy's log.
    void Verregistrodelaultimacopia1Click();
    void Salir1Click();
    // Every control as at start-up, and the saved settings forgotten.
    void Restablecervaloresiniciales1Click();
    void Ayudarpida1Click();
    void AcercadeTarvelo1Click();
    void MegustaesteprogramaDonar1Click();
    void Msprogramas1Click();
    void panelNoLeidosClick();

    // Enables "Desde la última copia" where the pair has a good copy noted,
    // with a tip that says when, or why not.
    void actualizarDesdeLaUltimaCopia();

    // Status texts and command states from the list.
    void actualizarTamanoTotal();
    void actualizarAcciones();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void crearControles();
    void crearMenus();
    void fijarTamanoInicial();
    void conectarEventos();
    void FormCreate(const std::optional<std::string>& argumento);

    // The source folder changed (browser or drop): the list is emptied.
    void fijarCarpetaOrigen(const std::string& carpeta);
    void fijarCarpetaDestino(const std::string& carpeta);
    // The settings of the last run, restored through the same handlers as
    // a choice; a source given on the command line wins.
    void restaurarAjustes(bool origenDado);
    void guardarAjustes();
    // Shows how many folders and files the last search could not read.
    void mostrarNoLeidos();
    // The summary a copy ends with: counts, failures and notes.
    std::string textoFinalDeCopia(const ResumenCopia& resumen, std::size_t archivos) const;
    // Writes the copy's summary into the log; the summary to show, with a
    // line when the log could not be written.
    QString guardarRegistroDeCopia(const QDateTime& inicio, const std::string& origen, const std::string& destino,
                                   const QString& final);
    void olvidarNoLeidos();
    // Removes every row, and the status texts that told of them.
    void vaciarLista();
    int filasSeleccionadas() const;
    // Opens a file or folder; says so when the desktop cannot.
    void abrirRuta(const std::string& ruta);
    // The path of the one selected row.
    std::optional<std::string> rutaSeleccionada() const;
    bool buscando() const;
    // Enter in a field runs Buscar; a search started from the keyboard
    // leaves the focus on the list.
    void buscarDesdeElTeclado();
    void enfocarPrimeraFila();
    // The pop-up menu from the keyboard (Shift+F10, the Menu key), at the current row.
    void abrirMenuDesdeElTeclado();
    bool busquedaPorTeclado_ = false;
    // The list's width in a window of the given width, and the width the
    // column widths were last set for: the path column takes what the list
    // gains or loses from it.
    int anchoDeListaEn(int anchoDeVentana) const;
    void seguirAnchoDeLista(int ancho);
    int anchoDeLasColumnas_ = 0;

    // A long command (search, copy) runs with yields: closing the window
    // meanwhile ends the program only after the command has finished.
    class ComandoLargo {
    public:
        explicit ComandoLargo(TForm1& ventana);
        ~ComandoLargo();
        ComandoLargo(const ComandoLargo&) = delete;
        ComandoLargo& operator=(const ComandoLargo&) = delete;

    private:
        TForm1& ventana_;
    };
    std::vector<RutaConMotivo> noLeidos_;
    std::int64_t carpetasNoLeidas_ = 0;
    // Where the last search met the destination folder inside the source
    // and left it out; empty when it did not.
    std::string destinoExcluido_;
    // A search that ran to its end and read everything: when it started
    // and ended, and its days. A copy of all its rows that ends well is
    // noted as a good copy of the pair; removing rows forgets it.
    struct BusquedaCompleta {
        std::chrono::system_clock::time_point inicio, fin;
        std::int64_t dias;
    };
    std::optional<BusquedaCompleta> busquedaCompleta_;
    // Notes the copy as the pair's last good one where it ended well, was
    // fed by a complete search and that search reached back to the last
    // note; a line to add to the summary when the note cannot be written.
    QString anotarSiTerminoBien(const ResumenCopia& resumen, const std::string& origen, const std::string& destino);
    // The folders of the rows as the search saw them, for the copy.
    CarpetasVistas carpetasVistas_;
    // Set by Cancelar, Esc or the close box: the running copy stops.
    bool detenerComando_ = false;
    int comandosLargos_ = 0;
    bool cerrarAlTerminar_ = false;
    // Pauses (true) and resumes the running copy's clock while a question waits.
    std::function<void(bool)> avanceEnPausa_ = [](bool) {};

    ServiciosPlataforma& plataforma_;
    ConfiguracionRegional regional_;
    Anclaje* anclaje_;
};
