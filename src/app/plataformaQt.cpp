#include "plataformaQt.h"

#include "dialogoCarpetas.h"
#include "regionalQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

Respuesta PlataformaQt::mensaje(QWidget* dueno, TipoMensaje tipo, const QString& texto, const QString& titulo)
{
    QMessageBox caja(dueno);
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    QPushButton* si = nullptr;
    switch (tipo) {
    case TipoMensaje::pregunta:
        caja.setIcon(QMessageBox::Question);
        si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        caja.setDefaultButton(si);
        caja.setEscapeButton(caja.addButton(QStringLiteral("No"), QMessageBox::NoRole));
        break;
    case TipoMensaje::simple:
        caja.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case TipoMensaje::informacion:
    case TipoMensaje::advertencia:
    case TipoMensaje::error:
        caja.setIcon(tipo == TipoMensaje::informacion ? QMessageBox::Information
                     : tipo == TipoMensaje::advertencia ? QMessageBox::Warning
                                                        : QMessageBox::Critical);
        caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        break;
    }
    caja.exec();
    if (si == nullptr)
        return Respuesta::aceptar;
    return caja.clickedButton() == si ? Respuesta::si : Respuesta::no;
}

std::optional<std::string> PlataformaQt::elegirCarpeta(QWidget* dueno, const std::string& carpetaInicial,
                                                       bool permitirNuevaCarpeta)
{
    if (FolderDialog1.isNull())
        FolderDialog1 = new DialogoCarpetas(dueno);
    FolderDialog1->fijarCarpetaInicial(QFile::decodeName(QByteArray::fromStdString(carpetaInicial)));
    FolderDialog1->permitirNuevaCarpeta(permitirNuevaCarpeta);
    if (FolderDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    return QFile::encodeName(FolderDialog1->carpetaElegida()).toStdString();
}

void PlataformaQt::abrir(const QUrl& direccion)
{
    QDesktopServices::openUrl(direccion);
}

ConfiguracionRegional PlataformaQt::regional()
{
    return configuracionRegionalDe(QLocale::system());
}

void PlataformaQt::ceder()
{
    QCoreApplication::processEvents();
}
