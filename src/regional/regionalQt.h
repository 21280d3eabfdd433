#pragma once
// Reads the regional settings of a Qt locale (normally QLocale::system())
// into the plain struct that core works with.
#include "configuracionRegional.h"

#include <QLocale>

ConfiguracionRegional configuracionRegionalDe(const QLocale& locale);
