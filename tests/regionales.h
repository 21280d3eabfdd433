#pragma once
// Regional settings used by the tests, written out in full so no test
// depends on the machine's locale.
#include "configuracionRegional.h"

inline ConfiguracionRegional regionalEspanolArgentina()
{
    ConfiguracionRegional r;
    r.patronFechaCorta = "d/M/yy";
    r.separadorFecha = "/";
    r.separadorHora = ":";
    r.horaConCero = true;
    r.reloj24 = true;
    r.textoAM = "a. m.";
    r.textoPM = "p. m.";
    r.marcaAntesDeLaHora = false;
    r.separadorDecimal = ",";
    return r; // month and day names: the Spanish defaults
}

inline ConfiguracionRegional regionalInglesEstadosUnidos()
{
    ConfiguracionRegional r;
    r.patronFechaCorta = "M/d/yyyy";
    r.separadorFecha = "/";
    r.separadorHora = ":";
    r.horaConCero = false;
    r.reloj24 = false;
    r.textoAM = "AM";
    r.textoPM = "PM";
    r.marcaAntesDeLaHora = false;
    r.separadorDecimal = ".";
    r.mesesCortos = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    r.mesesLargos = {"January", "February", "March", "April", "May", "June",
                     "July", "August", "September", "October", "November", "December"};
    r.diasCortos = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    r.diasLargos = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return r;
}
