// The real message boxes and folder browser, closed by the test itself.
#include "carpetaTemporal.h"
#include "centrado.h"
#include "dialogoCarpetas.h"
#include "iconoCarpeta.h"
#include "plataformaQt.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <sys/stat.h>

namespace {

QPoint centroDeLaPantalla()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

// Centred, give or take the window system's frame.
bool centrada(const QWidget& ventana)
{
    const QSize marco = ventana.frameGeometry().size() - ventana.geometry().size();
    const QPoint diferencia = ventana.geometry().center() - centroDeLaPantalla();
    return std::abs(diferencia.x()) <= marco.width() / 2 + 1 && std::abs(diferencia.y()) <= marco.height() / 2 + 1;
}

// Runs once the next modal window is up.
void alAbrirseLaModal(std::function<void(QWidget&)> hacer)
{
    QTimer::singleShot(0, [hacer = std::move(hacer)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        hacer(*modal);
    });
}

TEST(PlataformaQt, CadaMensajeConSusBotonesYElSimpleCentradoEnLaPantalla)
{
    struct Caso {
        TipoMensaje tipo;
        QStringList botones;
        QMessageBox::Icon icono;
        bool enElCentro;
    };
    const Caso casos[] = {
        {TipoMensaje::simple, {"OK"}, QMessageBox::NoIcon, true},
        {TipoMensaje::pregunta, {"Sí", "No"}, QMessageBox::Question, false},
        {TipoMensaje::preguntaReemplazo, {"Sí", "No", "Sí a todo", "No a todo", "Cancelar"}, QMessageBox::Question, false},
        {TipoMensaje::advertencia, {"Aceptar"}, QMessageBox::Warning, false},
    };
    QWidget dueno;
    dueno.setGeometry(10, 10, 300, 200);
    dueno.show();
    PlataformaQt plataforma;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.botones.join(',').toStdString());
        alAbrirseLaModal([&](QWidget& modal) {
            auto& caja = static_cast<QMessageBox&>(modal);
            EXPECT_EQ(caja.windowTitle(), "Tarvelo");
            EXPECT_EQ(caja.icon(), caso.icono);
            QStringList botones;
            for (QAbstractButton* boton : caja.buttons())
                botones << boton->text();
            botones.sort();
            QStringList esperados = caso.botones;
            esperados.sort();
            EXPECT_EQ(botones, esperados);
            EXPECT_EQ(centrada(caja), caso.enElCentro);
            caja.buttons().front()->click();
        });
        plataforma.mensaje(&dueno, caso.tipo, QStringLiteral("texto"), QStringLiteral("Tarvelo"));
    }
}

// Opening a FIFO to guess its type would block for ever: the browser's
// icons never look inside a file.
TEST(ProveedorIconoCarpeta, NuncaAbreLosArchivos)
{
    CarpetaTemporal tmp;
    const std::string tuberia = tmp / "tuberia";
    ASSERT_EQ(mkfifo(tuberia.c_str(), 0600), 0);
    DialogoCarpetas dialogo(nullptr);
    const QAbstractFileIconProvider* proveedor = dialogo.modelo()->iconProvider();
    ASSERT_NE(dynamic_cast<const ProveedorIconoCarpeta*>(proveedor), nullptr);
    const QFileInfo info(QString::fromStdString(tuberia));
    auto listo = std::make_shared<std::promise<void>>();
    std::future<void> hecho = listo->get_future();
    std::thread([proveedor, info, listo] {
        proveedor->icon(info);
        proveedor->type(info);
        listo->set_value();
    }).detach();
    EXPECT_EQ(hecho.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(DialogoCarpetas, CentradoYTrasCancelarEmpiezaEnLaCarpetaNueva)
{
    CarpetaTemporal tmp;
    const QString base = QString::fromStdString(tmp.carpeta("base"));
    DialogoCarpetas dialogo(nullptr);
    dialogo.permitirNuevaCarpeta(true);
    dialogo.fijarCarpetaInicial(base);
    alAbrirseLaModal([&](QWidget& modal) {
        EXPECT_EQ(&modal, &dialogo);
        EXPECT_TRUE(centrada(dialogo));
        alAbrirseLaModal([](QWidget& pregunta) {
            auto& nombre = dynamic_cast<QInputDialog&>(pregunta);
            nombre.setTextValue(QStringLiteral("nueva"));
            nombre.accept();
        });
        dialogo.botonNuevaCarpeta()->click();
        EXPECT_EQ(dialogo.carpetaElegida(), base + "/nueva");
        dialogo.reject();
    });
    ASSERT_EQ(dialogo.exec(), QDialog::Rejected);
    dialogo.fijarCarpetaInicial({});
    EXPECT_EQ(dialogo.carpetaDeInicio(), base + "/nueva");
}

} // namespace
