#include "textoFecha.h"

#include <cstring>
#include <vector>

namespace {

// One piece of a short date picture.
struct ElementoPatron {
    enum Tipo { dia, mes, anio, separador, literal } tipo;
    int largo = 0;       // letters in the run (d, dd, ddd, dddd ...)
    std::string texto;   // for literal
};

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
    thread_local std::string ultimo;
    thread_local std::vector<ElementoPatron> elementos;
    if (elementos.empty() || patron != ultimo) {
        elementos = analizarPatron(patron);
        ultimo = patron;
    }
    return elementos;
}

// Collects a row's date-time text in a buffer on the stack, so that the
// text is made with one allocation; a picture too long for it goes on in a
// string.
class Escritura {
public:
    void agregar(char letra)
    {
        if (largo_ == sizeof bufer_)
            volcar();
        bufer_[largo_++] = letra;
    }

    void agregar(std::string_view parte)
    {
        if (parte.size() > sizeof bufer_ - largo_) {
            volcar();
            desborde_ += parte;
            return;
        }
        std::memcpy(bufer_ + largo_, parte.data(), parte.size());
        largo_ += parte.size();
    }

    // The decimal digits of a number from 0 to 9999, at least digitos of
    // them (leading zeros).
    void agregarNumero(int valor, int digitos)
    {
        if (valor >= 1000 || digitos >= 4)
            agregar(static_cast<char>('0' + valor / 1000 % 10));
        if (valor >= 100 || digitos >= 3)
            agregar(static_cast<char>('0' + valor / 100 % 10));
        if (valor >= 10 || digitos >= 2)
            agregar(static_cast<char>('0' + valor / 10 % 10));
        agregar(static_cast<char>('0' + valor % 10));
    }

    std::string texto() &&
    {
        if (desborde_.empty())
            return std::string(bufer_, largo_);
        volcar();
        return std::move(desborde_);
    }

private:
    void volcar()
    {
        desborde_.append(bufer_, largo_);
        largo_ = 0;
    }

    char bufer_[48];
    std::size_t largo_ = 0;
    std::string desborde_;
};

char minuscula(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool empiezaCon(std::string_view texto, std::string_view prefijo)
{
    if (prefijo.empty() || texto.size() < prefijo.size())
        return false;
    for (std::size_t i = 0; i < prefijo.size(); ++i)
        if (minuscula(texto[i]) != minuscula(prefijo[i]))
            return false;
    return true;
}

// Reads text from the front of a view.
class Lector {
public:
    explicit Lector(std::string_view texto) : resto_(texto) {}

    bool terminado() const { return resto_.empty(); }

    bool consumir(std::string_view esperado)
    {
        if (resto_.substr(0, esperado.size()) != esperado)
            return false;
        resto_.remove_prefix(esperado.size());
        return true;
    }

    // Returns how many blanks were skipped.
    int saltarBlancos()
    {
        int cuenta = 0;
        while (!resto_.empty() && resto_.front() == ' ') {
            resto_.remove_prefix(1);
            ++cuenta;
        }
        return cuenta;
    }

    // Up to maxDigitos decimal digits; nothing if there are none.
    std::optional<int> numero(int maxDigitos, int* leidos = nullptr)
    {
        int valor = 0, cuenta = 0;
        while (cuenta < maxDigitos && !resto_.empty() && resto_.front() >= '0' && resto_.front() <= '9') {
            valor = valor * 10 + (resto_.front() - '0');
            resto_.remove_prefix(1);
            ++cuenta;
        }
        if (leidos != nullptr)
            *leidos = cuenta;
        if (cuenta == 0)
            return std::nullopt;
        return valor;
    }

    // Index of the longest name that starts the text (case of ASCII letters
    // ignored), consumed; nothing when none matches.
    template <std::size_t N>
    std::optional<int> nombre(const std::array<std::string, N>& cortos, const std::array<std::string, N>& largos)
    {
        int mejor = -1;
        std::size_t largoMejor = 0;
        for (const auto* lista : {&cortos, &largos})
            for (std::size_t i = 0; i < N; ++i)
                if ((*lista)[i].size() > largoMejor && empiezaCon(resto_, (*lista)[i])) {
                    mejor = static_cast<int>(i);
                    largoMejor = (*lista)[i].size();
                }
        if (mejor < 0)
            return std::nullopt;
        resto_.remove_prefix(largoMejor);
        return mejor;
    }

    // Consumes the AM or PM string; +1 for PM, -1 for AM, 0 for neither.
    int marca(const ConfiguracionRegional& regional)
    {
        const bool am = empiezaCon(resto_, regional.textoAM);
        const bool pm = empiezaCon(resto_, regional.textoPM);
        // When one string starts the other (rare), the longer match wins.
        if (am && (!pm || regional.textoAM.size() >= regional.textoPM.size())) {
            resto_.remove_prefix(regional.textoAM.size());
            return -1;
        }
        if (pm) {
            resto_.remove_prefix(regional.textoPM.size());
            return 1;
        }
        return 0;
    }

private:
    std::string_view resto_;
};

int anioEnVentana(int anio, int anioActual)
{
    const int inicio = anioActual - 50;
    int resultado = anio + inicio / 100 * 100;
    if (resultado < inicio)
        resultado += 100;
    return resultado;
}

bool leerFecha(Lector& lector, const ConfiguracionRegional& regional, int anioActual, CamposFecha& campos)
{
    for (const ElementoPatron& elemento : elementosDe(regional.patronFechaCorta)) {
        switch (elemento.tipo) {
        case ElementoPatron::dia:
            if (elemento.largo <= 2) {
                const auto dia = lector.numero(2);
                if (!dia)
                    return false;
                campos.dia = *dia;
            } else if (!lector.nombre(regional.diasCortos, regional.diasLargos)) {
                return false;
            }
            break;
        case ElementoPatron::mes: {
            const auto mes = elemento.largo <= 2 ? lector.numero(2)
                                                 : lector.nombre(regional.mesesCortos, regional.mesesLargos);
            if (!mes)
                return false;
            campos.mes = elemento.largo <= 2 ? *mes : *mes + 1;
            break;
        }
        case ElementoPatron::anio: {
            int digitos = 0;
            const auto anio = lector.numero(4, &digitos);
            if (!anio)
                return false;
            campos.anio = digitos <= 2 ? anioEnVentana(*anio, anioActual) : *anio;
            break;
        }
        case ElementoPatron::separador:
            if (!lector.consumir(regional.separadorFecha))
                return false;
            break;
        case ElementoPatron::literal:
            if (!lector.consumir(elemento.texto))
                return false;
            break;
        }
    }
    return true;
}

bool leerHora(Lector& lector, const ConfiguracionRegional& regional, CamposFecha& campos)
{
    int marca = lector.marca(regional);
    if (marca != 0)
        lector.saltarBlancos();
    const auto hora = lector.numero(2);
    if (!hora || !lector.consumir(regional.separadorHora))
        return false;
    const auto minuto = lector.numero(2);
    if (!minuto)
        return false;
    std::optional<int> segundo = 0;
    if (lector.consumir(regional.separadorHora)) {
        segundo = lector.numero(2);
        if (!segundo)
            return false;
    }
    if (marca == 0) {
        Lector despues = lector;
        despues.saltarBlancos();
        marca = despues.marca(regional);
    }
    campos.hora = *hora;
    if (marca != 0) {
        if (*hora < 1 || *hora > 12)
            return false;
        campos.hora = *hora % 12 + (marca > 0 ? 12 : 0);
    }
    campos.minuto = *minuto;
    campos.segundo = *segundo;
    return true;
}

} // namespace

std::string textoFechaHora(FechaHora fecha, const ConfiguracionRegional& regional)
{
    const CamposFecha c = camposDe(fecha);
    Escritura texto;
    for (const ElementoPatron& elemento : elementosDe(regional.patronFechaCorta)) {
        switch (elemento.tipo) {
        case ElementoPatron::dia:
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
    if (c.hora == 0 && c.minuto == 0 && c.segundo == 0)
        return std::move(texto).texto();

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
    return std::move(texto).texto();
}

std::optional<FechaHora> leerFechaHora(std::string_view texto, const ConfiguracionRegional& regional, int anioActual)
{
    Lector lector(texto);
    lector.saltarBlancos();
    CamposFecha campos;
    if (!leerFecha(lector, regional, anioActual, campos))
        return std::nullopt;
    if (lector.saltarBlancos() > 0 && !lector.terminado()) {
        if (!leerHora(lector, regional, campos))
            return std::nullopt;
    } else if (!lector.terminado()) {
        return std::nullopt;
    }
    return fechaHoraDeCampos(campos);
}
