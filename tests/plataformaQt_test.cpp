// The real message boxes and folder browser, closed by the test itself.
#include "carpetaTemporal.h"
#include "centrado.h"
#include "dialogoCarpetas.h"
#include "iconoCarpeta.h"
#include "lugares.h"
#include "plataformaQt.h"

#include <QApplication>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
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
            // The replace question's answers each have their own letter.
            QStringList botones;
            QSet<QChar> letras;
            for (QAbstractButton* boton : caja.buttons()) {
                const qsizetype letra = boton->text().indexOf(u'&');
                if (caso.tipo == TipoMensaje::preguntaReemplazo && letra >= 0)
                    letras.insert(boton->text().at(letra + 1).toLower());
                botones << boton->text().remove(u'&');
            }
            if (caso.tipo == TipoMensaje::preguntaReemplazo) {
                EXPECT_EQ(letras.size(), caso.botones.size());
            }
            botones.sort();
            // Only a close button on the frame.
            EXPECT_FALSE(caja.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            EXPECT_TRUE(caja.windowFlags() & Qt::WindowCloseButtonHint);
            QStringList esperados = caso.botones;
            esperados.sort();
            EXPECT_EQ(botones, esperados);
            EXPECT_EQ(centrada(caja), caso.enElCentro);
            caja.buttons().front()->click();
        });
        plataforma.mensaje(&dueno, caso.tipo, QStringLiteral("texto"), QStringLiteral("Tarvelo"));
    }
}

TEST(PlataformaQt, ElTextoDelMensajeSeAjustaComoUnParrafo)
{
    // Short lines each keep a line of their own; a long one wraps at a
    // reading width, not at the narrow width the box would take by itself.
    const QString confirmacion = QStringLiteral("Va a copiar 4 archivos en /media/usuario/DISCO/respaldo/hoy\n"
                                                "Tamaño total 8 KB.\nNuevos: 4. A reemplazar o preguntar: 0. Al día, "
                                                "se dejan: 0.\n¿Continuar?");
    const QString largo = QStringLiteral("No se pudo leer la carpeta ") + QStringLiteral("de origen ").repeated(30);
    QWidget dueno;
    dueno.show();
    PlataformaQt plataforma;
    for (const QString& texto : {confirmacion, largo}) {
        SCOPED_TRACE(texto.left(30).toStdString());
        alAbrirseLaModal([&](QWidget& modal) {
            const auto* etiqueta = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(etiqueta, nullptr);
            const QFontMetrics medidas(etiqueta->font());
            const int renglon = medidas.lineSpacing();
            const QStringList lineas = texto.split(u'\n');
            int masLarga = 0;
            for (const QString& linea : lineas)
                masLarga = std::max(masLarga, medidas.horizontalAdvance(linea));
            if (texto == confirmacion) {
                EXPECT_GE(etiqueta->width(), masLarga);
                EXPECT_LT(etiqueta->height(), (lineas.size() + 1) * renglon);
            } else {
                EXPECT_LE(etiqueta->width(), medidas.averageCharWidth() * 80);
                EXPECT_GE(etiqueta->width(), medidas.averageCharWidth() * 60);
                // Every wrapped line but the last is nearly full.
                const int lineasEsperadas = masLarga / etiqueta->width() + 1;
                EXPECT_LT(etiqueta->height(), (lineasEsperadas + 1) * renglon);
            }
            EXPECT_TRUE(modal.screen()->availableGeometry().contains(modal.frameGeometry()));
            static_cast<QMessageBox&>(modal).buttons().front()->click();
        });
        plataforma.mensaje(&dueno, TipoMensaje::pregunta, texto, QStringLiteral("Tarvelo"));
    }
}

// A screen reader as the yield sees it: an object of the program on the bus
// that gets one call after another, each asked once the one before is
// answered, until the reader has asked as many as it means to.
class LectorEnElBus final : public QDBusVirtualObject {
public:
    explicit LectorEnElBus(int preguntas) : pendientes_(preguntas) { preguntar(); }
    int respondidas = 0;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }

    bool event(QEvent* evento) override
    {
        if (evento->type() != QEvent::MetaCall)
            return QDBusVirtualObject::event(evento);
        ++respondidas;
        preguntar();
        return true;
    }

private:
    void preguntar()
    {
        if (pendientes_ == 0)
            return;
        pendientes_ -= pendientes_ > 0 ? 1 : 0;
        QCoreApplication::postEvent(this, new QEvent(QEvent::MetaCall));
    }
    int pendientes_; // negative: it never stops asking
};

TEST(PlataformaQt, LaCesionRespondeAlLectorMientrasPregunta)
{
    struct Caso {
        int preguntas;
        int respondidasEnUnaCesion;
    };
    // Nothing asked: nothing waited for. A look of a few questions: all of
    // them in one yield. A reader that never stops: the yield still ends.
    for (const Caso caso : {Caso{0, 0}, Caso{3, 3}, Caso{-1, -1}}) {
        SCOPED_TRACE(caso.preguntas);
        PlataformaQt plataforma;
        LectorEnElBus lector(caso.preguntas);
        const auto inicio = std::chrono::steady_clock::now();
        plataforma.ceder();
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
        if (caso.respondidasEnUnaCesion >= 0)
            EXPECT_EQ(lector.respondidas, caso.respondidasEnUnaCesion);
        else
            EXPECT_GT(lector.respondidas, 3);
        QCoreApplication::removePostedEvents(&lector);
    }
}

// Opening a FIFO to guess its type would block for ever: the browser's
// icons never look inside a file.
TEST(PlataformaQt, SinBusDeSesionNoHayAvisoNiEspera)
{
    CarpetaTemporal tmp;
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + tmp / "sin-bus"));
    PlataformaQt plataforma;
    EXPECT_FALSE(plataforma.notificar(QStringLiteral("Tarvelo"), QStringLiteral("Copiados 1 de 1 archivos (1 KB).")));
}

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
            // In Spanish, Qt's own buttons too.
            QStringList botones;
            for (const QPushButton* boton : nombre.findChildren<QPushButton*>())
                botones << boton->text().remove(u'&');
            botones.sort();
            EXPECT_EQ(botones, (QStringList{"Aceptar", "Cancelar"}));
            EXPECT_EQ(nombre.windowTitle(), "Nueva carpeta");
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

TEST(Lugares, CasaCarpetasDeUsuarioUnidadesYRaiz)
{
    CarpetaTemporal tmp;
    const QString casa = QString::fromStdString(tmp.carpeta("casa"));
    const QString escritorio = QString::fromStdString(tmp.carpeta("casa/Escritorio"));
    // Drives are the volumes mounted below a folder of drives, by name; a
    // folder there with nothing mounted on it is no drive, and the system's
    // own mounts are not offered.
    tmp.carpeta("mnt/vacia");
    const QString medios = QString::fromStdString(tmp / "media/ana"), mnt = QString::fromStdString(tmp / "mnt");
    std::vector<Lugar> montados = {{"raiz", "/"},
                                   {"boot", "/boot"},
                                   {"USB 8GB", medios + "/USB 8GB"},
                                   {"copias", mnt + "/disco"},
                                   {"ana", medios}};
    const FuentesDeLugares fuentes{casa, escritorio, QString::fromStdString(tmp / "no-existe"), {medios, mnt},
                                   [&] { return montados; }};
    const auto nombres = [&] {
        QStringList resultado;
        for (const Lugar& lugar : lugaresDe(fuentes))
            resultado << lugar.nombre + "=" + lugar.carpeta;
        return resultado;
    };
    EXPECT_EQ(nombres(), (QStringList{"Carpeta personal=" + casa, "Escritorio=" + escritorio, "copias=" + mnt + "/disco",
                                      "USB 8GB=" + medios + "/USB 8GB", "Sistema de archivos=/"}));
    // A drive taken out is gone the next time the places are read.
    montados.erase(montados.begin() + 2);
    EXPECT_EQ(nombres(), (QStringList{"Carpeta personal=" + casa, "Escritorio=" + escritorio, "copias=" + mnt + "/disco",
                                      "Sistema de archivos=/"}));
    // A user folder that is home itself is not offered twice.
    EXPECT_EQ(lugaresDe({casa, casa, casa, {}, {}}).size(), 2u);
}

class ExploradorTest : public testing::Test {
protected:
    void SetUp() override
    {
        casa = QString::fromStdString(tmp.carpeta("casa"));
        destino = QString::fromStdString(tmp.carpeta("casa/destino"));
        dialogo = std::make_unique<DialogoCarpetas>(nullptr, FuentesDeLugares{casa, {}, {}, {}, {}});
        dialogo->fijarCarpetaInicial(casa);
    }

    // Shows the browser, does what the test says inside it, then cancels
    // unless something else closed it.
    int mostrar(std::function<void()> dentro)
    {
        alAbrirseLaModal([this, dentro = std::move(dentro)](QWidget&) {
            QApplication::setActiveWindow(dialogo.get());
            dentro();
            if (dialogo->isVisible())
                dialogo->reject();
        });
        return dialogo->exec();
    }

    CarpetaTemporal tmp;
    QString casa, destino;
    std::unique_ptr<DialogoCarpetas> dialogo;
};

TEST_F(ExploradorTest, RutaEscritaConControlLYEnterEligeSinAceptar)
{
    struct Caso {
        QString escrita;
        QString elegida;
        QString estado;
    };
    const Caso casos[] = {
        {destino, destino, rutaAbreviada(destino)},
        {destino + "/../destino/", destino, rutaAbreviada(destino)},
        {casa + "/falta", QString(), "La carpeta \"" + casa + "/falta\" no existe."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escrita.toStdString());
        const int resultado = mostrar([&] {
            QTest::keyClick(dialogo->arbol(), Qt::Key_L, Qt::ControlModifier);
            EXPECT_TRUE(dialogo->campoRuta()->hasFocus());
            dialogo->campoRuta()->setText(caso.escrita);
            QTest::keyClick(dialogo->campoRuta(), Qt::Key_Return);
            EXPECT_TRUE(dialogo->isVisible()); // Enter chose, it did not accept
            EXPECT_EQ(dialogo->carpetaElegida(), caso.elegida);
            EXPECT_EQ(dialogo->lineaDeEstado()->text(), caso.estado);
            EXPECT_EQ(dialogo->botonAceptar()->isEnabled(), !caso.elegida.isEmpty());
            if (dialogo->botonAceptar()->isEnabled())
                dialogo->botonAceptar()->click();
        });
        EXPECT_EQ(resultado, caso.elegida.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    }
}

TEST_F(ExploradorTest, LaCarpetaDeInicioQuedaALaVista)
{
    // Many sibling folders before it: the tree must be scrolled to it once
    // the folders have been read in the background.
    for (int i = 0; i < 300; ++i)
        tmp.carpeta("casa/muchas/c" + std::to_string(1000 + i));
    const QString ultima = casa + "/muchas/c1299";
    dialogo->fijarCarpetaInicial(ultima);
    mostrar([&] {
        QTreeView* arbol = dialogo->arbol();
        const auto aLaVista = [&] {
            const QRect fila = arbol->visualRect(arbol->currentIndex());
            return dialogo->carpetaElegida() == ultima && fila.isValid() && arbol->viewport()->rect().contains(fila);
        };
        QDeadlineTimer plazo(10000);
        while (!aLaVista() && !plazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
        EXPECT_TRUE(aLaVista());
    });
}

TEST_F(ExploradorTest, EnterEnElArbolNoAcepta)
{
    const int resultado = mostrar([&] {
        dialogo->arbol()->setFocus();
        QTest::keyClick(dialogo->arbol(), Qt::Key_Return);
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_EQ(dialogo->lineaDeEstado()->text(), rutaAbreviada(dialogo->carpetaElegida()));
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST_F(ExploradorTest, UnLugarEligeSuCarpeta)
{
    mostrar([&] {
        QListWidget* lugares = dialogo->listaLugares();
        ASSERT_EQ(lugares->count(), 2);
        EXPECT_EQ(lugares->item(0)->text(), "Carpeta personal");
        EXPECT_EQ(lugares->item(1)->text(), "Sistema de archivos");
        const QRect raiz = lugares->visualItemRect(lugares->item(1));
        QTest::mouseClick(lugares->viewport(), Qt::LeftButton, {}, raiz.center());
        EXPECT_EQ(dialogo->carpetaElegida(), "/");
        EXPECT_EQ(dialogo->campoRuta()->text(), "/");
        lugares->setCurrentRow(0);
        QTest::keyClick(lugares, Qt::Key_Return);
        EXPECT_EQ(dialogo->carpetaElegida(), casa);
        EXPECT_TRUE(dialogo->isVisible());
        // The highlight follows the tree: on the place it is on, on none
        // when it moves elsewhere.
        EXPECT_EQ(lugares->currentRow(), 0);
        dialogo->irA(destino);
        EXPECT_TRUE(lugares->selectedItems().isEmpty());
        EXPECT_EQ(lugares->currentItem(), nullptr);
        dialogo->irA(QStringLiteral("/"));
        EXPECT_EQ(lugares->currentRow(), 1);
    });
}

TEST(DialogoCarpetas, UnaUnidadAparecePrendidoElExplorador)
{
    // A drive mounted while the browser is open shows among the places
    // when the mounts change, and goes when it is taken out.
    CarpetaTemporal tmp;
    const QString casa = QString::fromStdString(tmp.carpeta("casa"));
    const QString medios = QString::fromStdString(tmp.carpeta("media"));
    std::vector<Lugar> montados;
    DialogoCarpetas dialogo(nullptr, FuentesDeLugares{casa, {}, {}, {medios}, [&] { return montados; }});
    EXPECT_EQ(dialogo.listaLugares()->count(), 2);
    montados = {{"USB", medios + "/USB"}};
    dialogo.actualizarLugares();
    ASSERT_EQ(dialogo.listaLugares()->count(), 3);
    EXPECT_EQ(dialogo.listaLugares()->item(1)->text(), "USB");
    montados.clear();
    dialogo.actualizarLugares();
    EXPECT_EQ(dialogo.listaLugares()->count(), 2);
}

} // namespace
