/*
 * Writes a date and time by the regional short date picture. The picture is parsed into pieces and
 * cached per thread; the pieces are written through a small stack buffer that flushes into the
 * destination string. After the date comes a 12- or 24-hour time, skipped at midnight.
 */
#include "textoFecha.h"

#include <cstring>
#include <vector>

namespace {

// One piece of a short date picture.
struct ElementoPatron {
    // A separator piece stands for each "/" in the picture and is written as the regional date
    // separator. A literal holds text copied as it is.
    enum Tipo { dia, mes, anio, separador, literal } tipo;
    int largo = 0;       // letters in the run (d, dd, ddd, dddd ...)
    std::string texto;   // for literal
};

// Example: "d 'de' MMMM" gives a one-letter day, then literal " de " (three pieces of text
// merged), then a four-letter month.
std::vector<ElementoPatron> analizarPatron(const std::string& patron)
{
    std::vector<ElementoPatron> elementos;
    auto agregarLiteral = [&](std::string_view texto) {
        if (!elementos.empty() && elementos.back().tipo == ElementoPatron::literal)
            elementos.back().texto.append(texto);
        else
            elementos.push_back({ElementoPatron::literal, 0, std::string(texto)});
    };
    for (std::size_t i = 0; i < patron.size();) {
        const char c = patron[i];
        if (c == 'd' || c == 'M' || c == 'y' || c == 'g') {
            std::size_t fin = i;
            while (fin < patron.size() && patron[fin] == c)
                ++fin;
            const int largo = static_cast<int>(fin - i);
            if (c == 'd')
                elementos.push_back({ElementoPatron::dia, largo, {}});
            else if (c == 'M')
                elementos.push_back({ElementoPatron::mes, largo, {}});
            else if (c == 'y')
                elementos.push_back({ElementoPatron::anio, largo, {}});
            // 'g' (era) writes nothing on the Gregorian calendar.
            i = fin;
        } else if (c == '\'' || c == '"') {
            // An unclosed quote makes the rest of the picture literal. A closed one skips its
            // closing quote.
            const std::size_t cierre = patron.find(c, i + 1);
            const std::size_t fin = cierre == std::string::npos ? patron.size() : cierre;
            agregarLiteral(std::string_view(patron).substr(i + 1, fin - i - 1));
            i = fin == patron.size() ? fin : fin + 1;
        } else if (c == '/') {
            elementos.push_back({ElementoPatron::separador, 0, {}});
            ++i;
        } else {
            agregarLiteral(std::string_view(&patron[i], 1));
            ++i;
        }
    }
    return elementos;
}

// The picture's pieces; the last picture read is kept, since every row of a
// search uses the same one.
const std::vector<ElementoPatron>& elementosDe(const std::string& patron)
{
    // Each thread keeps its own cache, so the cache needs no lock. An empty result is always
    // parsed again.
    thread_local std::string ultimo;
    thread_local std::vector<ElementoPatron> elementos;
    if (elementos.empty() || patron != ultimo) {
        elementos = analizarPatron(patron);
        ultimo = patron;
    }
    return elementos;
}

// Collects a date-time text in a buffer on the stack and adds it to its
// destination in one piece (a picture too long for the buffer, in a few).
class Escritura {
public:
    explicit Escritura(std::string& destino) : destino_(destino) {}

    void agregar(char letra)
    {
        // Flushes when the buffer is full, so any number of letters fits.
        if (largo_ == sizeof bufer_)
            volcar();
        bufer_[largo_++] = letra;
    }

    void agregar(std::string_view parte)
    {
        // A part too large for the space left goes straight to the destination after the buffered
        // text, which keeps the order.
        if (parte.size() > sizeof bufer_ - largo_) {
            volcar();
            destino_ += parte;
            return;
        }
        std::memcpy(bufer_ + largo_, parte.data(), parte.size());
        largo_ += parte.size();
    }

    // The decimal digits of a number from 0 to 9999, at least digitos of
    // them (leading zeros).
    void agregarNumero(int valor, int digitos)
    {
        // Examples: (7, 2) writes "07", (2026, 4) writes "2026", and (5, 1) writes "5".
        if (valor >= 1000 || digitos >= 4)
            agregar(static_cast<char>('0' + valor / 1000 % 10));
        if (valor >= 100 || digitos >= 3)
            agregar(static_cast<char>('0' + valor / 100 % 10));
        if (valor >= 10 || digitos >= 2)
            agregar(static_cast<char>('0' + valor / 10 % 10));
        agregar(static_cast<char>('0' + valor % 10));
    }

    void volcar()
    {
        destino_.append(bufer_, largo_);
        largo_ = 0;
    }

private:
    std::string& destino_;
    char bufer_[48];
    std::size_t largo_ = 0;
};

void escribirFechaHora(Escritura& texto, FechaHora fecha, const ConfiguracionRegional& regional)
{
    const CamposFecha c = camposDe(fecha);
    for (const ElementoPatron& elemento : elementosDe(regional.patronFechaCorta)) {
        switch (elemento.tipo) {
        case ElementoPatron::dia:
            // "d" and "dd" give the day number; "ddd" gives the short weekday name and four or
            // more letters give the long one.
            if (elemento.largo <= 2)
                texto.agregarNumero(c.dia, elemento.largo);
            else
                texto.agregar((elemento.largo == 3 ? regional.diasCortos : regional.diasLargos)[diaDeSemana(fecha)]);
            break;
        case ElementoPatron::mes:
            if (elemento.largo <= 2)
                texto.agregarNumero(c.mes, elemento.largo);
            else
                texto.agregar((elemento.largo == 3 ? regional.mesesCortos : regional.mesesLargos)[c.mes - 1]);
            break;
        case ElementoPatron::anio:
            // "y" and "yy" both give two digits (2026 gives "26"); three or more letters give four
            // digits.
            if (elemento.largo <= 2)
                texto.agregarNumero(c.anio % 100, 2);
            else
                texto.agregarNumero(c.anio, 4);
            break;
        case ElementoPatron::separador:
            texto.agregar(regional.separadorFecha);
            break;
        case ElementoPatron::literal:
            texto.agregar(elemento.texto);
            break;
        }
    }
    // Exactly midnight writes the date alone; milliseconds are not part of this test.
    if (c.hora == 0 && c.minuto == 0 && c.segundo == 0)
        return;

    // On a 12-hour clock, hour 0 shows as 12 AM, 12 as 12 PM, and 13 as 1 PM.
    const int hora = regional.reloj24 ? c.hora : (c.hora % 12 == 0 ? 12 : c.hora % 12);
    const std::string& marca = c.hora < 12 ? regional.textoAM : regional.textoPM;
    texto.agregar(' ');
    if (!regional.reloj24 && regional.marcaAntesDeLaHora) {
        texto.agregar(marca);
        texto.agregar(' ');
    }
    texto.agregarNumero(hora, regional.horaConCero ? 2 : 1);
    texto.agregar(regional.separadorHora);
    texto.agregarNumero(c.minuto, 2);
    texto.agregar(regional.separadorHora);
    texto.agregarNumero(c.segundo, 2);
    if (!regional.reloj24 && !regional.marcaAntesDeLaHora) {
        texto.agregar(' ');
        texto.agregar(marca);
    }
}

} // namespace

void agregarFechaHora(std::string& texto, FechaHora fecha, const ConfiguracionRegional& regional)
{
    Escritura escritura(texto);
    escribirFechaHora(escritura, fecha, regional);
    // The buffer has no flush on destruction, so without this call the last up to 48 characters
    // would be lost.
    escritura.volcar();
}

std::string textoFechaHora(FechaHora fecha, const ConfiguracionRegional& regional)
{
    std::string texto;
    agregarFechaHora(texto, fecha, regional);
    return texto;
}
