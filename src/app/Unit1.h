#pragma once
// The main window: source folder, age, search, result list, destination
// and copy. Handlers read the controls, call core and write the controls.
#include "configuracionRegional.h"
#include "plataforma.h"

#include <QMainWindow>

#include <optional>
#include <string>

class Anclaje;
class CampoCarpeta;
class ModeloResultados;
class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QTreeView;

class TForm1 final : public QMainWindow {
public:
    // argumento: the first command-line argument, if any.
    TForm1(ServiciosPlataforma& plataforma, const std::optional<std::string>& argumento);

    // Controls, named as the layout names them.
    QFrame* Bevel1;
    QLabel *Label1, *Label2, *Label3, *Label4, *LabelProgresoCopia, *LabelArchivoActual, *Label5;
    QProgressBar *ProgressBarArchivo, *ProgressBar;
    CampoCarpeta* Edit1;
    QTreeView* ListView1;
    ModeloResultados* modelo;
    QLabel *panelEstado0, *panelEstado1;
    QSpinBox* SpinEdit1;
    CampoCarpeta* Edit2;
    QDateEdit* DateTimePicker1;
    QPushButton *btnBuscar, *btnCopiar;
    QComboBox* ComboFecha;
    QToolButton *btnCarpeta1, *btnCarpeta2;
    QTimer* TimerProgreso;
    QMenu *Archivo1, *Ayuda1, *PopupMenu1;
    QAction *Seleccionarcarpetaorigen1, *Seleccionarcarpetadestino1, *Salir1;
    QAction *Ayudarpida1, *AcercadeTarvelo1, *MegustaesteprogramaDonar1, *Msprogramas1;
    QAction *Abrir1, *Abrircarpetacontenedora1, *Quitarseleccionadosdelalista1;

    int columnaOrden = 0;

    // Handlers.
    void btnCarpeta1Click();
    void btnCarpeta2Click();
    void SpinEdit1Change();
    void ListView1ColumnClick(int columna);
    void ListView1Change();
    void ListView1DblClick();
    void Abrir1Click();
    void Abrircarpetacontenedora1Click();
    void Quitarseleccionadosdelalista1Click();
    void Salir1Click();

    // Status texts and command states from the list.
    void actualizarTamanoTotal();
    void actualizarAcciones();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void crearControles();
    void crearMenus();
    void fijarTamanoInicial();
    void conectarEventos();
    void FormCreate(const std::optional<std::string>& argumento);

    // The source folder changed (browser or drop): the list is emptied.
    void fijarCarpetaOrigen(const std::string& carpeta);
    int filasSeleccionadas() const;
    // The path of the one selected row.
    std::optional<std::string> rutaSeleccionada() const;
    bool buscando() const;

    ServiciosPlataforma& plataforma_;
    ConfiguracionRegional regional_;
    Anclaje* anclaje_;
};
