#pragma once
// Who makes the program and where to reach them; the caption, the About
// window and the links take these from here.
inline constexpr const char* nombreDelAutor = "Equipo Tarvelo";
inline constexpr const char* correoDelAutor = "contacto@tarvelo.example";
inline constexpr const char* webDelAutor = "tarvelo.example";
inline constexpr const char* servidorDeDonaciones = "www.paypal.com";
inline constexpr const char* cuentaDeDonaciones = "donaciones@tarvelo.example";
