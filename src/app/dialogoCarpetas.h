#pragma once
// The folder browser: a path entry (Ctrl+L), a list of places beside a tree
// of folders from the file-system root, a status line naming the selected
// folder, a new-folder button at the bottom left, OK and Cancel. Enter never
// accepts by itself: it goes to a typed path, or opens a folder of the tree.
// It remembers the folder it left for the next time.
#include "lugares.h"

#include <QDialog>
#include <QFile>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QIdentityProxyModel;
class QTreeView;

class DialogoCarpetas final : public QDialog {
public:
    explicit DialogoCarpetas(QWidget* dueno, const FuentesDeLugares& fuentes = fuentesDelUsuario());

    // Where the next showing starts when that folder exists; empty to start
    // at the folder left last time (or the home folder).
    void fijarCarpetaInicial(const QString& carpeta) { inicial_ = carpeta; }
    void permitirNuevaCarpeta(bool permitir);
    QString carpetaElegida() const;
    int exec() override;

    QLabel* lineaDeEstado() const { return estado_; }
    QPushButton* botonNuevaCarpeta() const { return nueva_; }
    QPushButton* botonAceptar() const { return aceptar_; }
    QFileSystemModel* modelo() const { return modelo_; }
    QTreeView* arbol() const { return arbol_; }
    QLineEdit* campoRuta() const { return ruta_; }
    QListWidget* listaLugares() const { return lugares_; }

    // Where the tree opens: the given folder, else the last one, else home.
    QString carpetaDeInicio() const;
    void irA(const QString& carpeta);
    // The typed path: selected when it is a folder, else said so.
    void irARutaEscrita();
    // The places again, with the drives mounted now (run when the mounts change).
    void actualizarLugares();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void crearNuevaCarpeta();
    void alCambiarSeleccion();
    // Brings the folder to show back into view after the tree changed.
    void mostrarDeNuevo();
    QModelIndex indiceDe(const QString& carpeta) const;
    // The places list highlights the place the tree is on, or none.
    void marcarLugar();
    QString rutaDe(const QModelIndex& indice) const;

    FuentesDeLugares fuentes_;
    QFile montajes_;
    QFileSystemModel* modelo_;
    QIdentityProxyModel* nombres_;
    QTreeView* arbol_ = nullptr;
    QLineEdit* ruta_;
    QListWidget* lugares_;
    std::vector<Lugar> lugaresMostrados_; // what lugares_ shows
    QLabel* estado_;
    QPushButton* nueva_;
    QPushButton* aceptar_;
    QString inicial_;
    QString ultima_;
    QString aMostrar_;    // the folder to bring into view while it loads
    QString creadaAhora_; // made with the new-folder button in this showing
};

// The path shortened to at most maximo characters, "..." in place of the
// leading folder names.
QString rutaAbreviada(const QString& ruta, int maximo = 50);
