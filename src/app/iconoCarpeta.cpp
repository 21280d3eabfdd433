/*
 * Answers every icon request with the one folder icon taken from the style when built, and every
 * type request with "Carpeta".
 */
#include "iconoCarpeta.h"

#include <QApplication>
#include <QStyle>

ProveedorIconoCarpeta::ProveedorIconoCarpeta() : carpeta_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)) {}

QIcon ProveedorIconoCarpeta::icon(IconType) const
{
    return carpeta_;
}

QIcon ProveedorIconoCarpeta::icon(const QFileInfo&) const
{
    return carpeta_;
}

QString ProveedorIconoCarpeta::type(const QFileInfo&) const
{
    return QStringLiteral("Carpeta");
}
