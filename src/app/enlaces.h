#pragma once
// The web and mail addresses the program opens, built so that every
// character that needs encoding is encoded.
#include <QUrl>

QUrl urlDeDonacion();
QUrl urlDeMasProgramas();
QUrl urlDeCorreo();
QUrl urlDeLaWeb();
