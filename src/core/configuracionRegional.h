#pragma once
// The user's regional settings, as the texts of dates, times and sizes need
// them. Filled from the system by the front end; core never reads the locale.
#include <array>
#include <string>

struct ConfiguracionRegional {
    // Short date picture: d, dd (day), ddd, dddd (day names), M, MM (month),
    // MMM, MMMM (month names), yy, yyyy (year), '/' = the date separator,
    // text in single quotes and any other character written as it stands.
    std::string patronFechaCorta = "dd/MM/yyyy";
    std::string separadorFecha = "/";
    std::string separadorHora = ":";
    bool horaConCero = true;   // "09:05:00" rather than "9:05:00"
    bool reloj24 = true;
    std::string textoAM = "a.m.";
    std::string textoPM = "p.m.";
    bool marcaAntesDeLaHora = false; // "PM 3:00:00" rather than "3:00:00 PM"
    std::string separadorDecimal = ",";
    std::array<std::string, 12> mesesCortos{"ene", "feb", "mar", "abr", "may", "jun",
                                            "jul", "ago", "sept", "oct", "nov", "dic"};
    std::array<std::string, 12> mesesLargos{"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                            "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    // Sunday first.
    std::array<std::string, 7> diasCortos{"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
    std::array<std::string, 7> diasLargos{"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
};
