/*
 * Escapes names for messages and writes failure lines to standard error. textoVisible walks the
 * text byte by byte: valid UTF-8 and printable ASCII are kept, and every other byte becomes a
 * readable escape. avisar puts prioridadDeFallo's journal prefix and the program name in front of
 * each message.
 */
#include "mensajes.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

void agregarHexadecimal(std::string& texto, unsigned char byte)
{
    static constexpr char cifras[] = "0123456789abcdef";
    texto += "\\x";
    texto += cifras[byte >> 4];
    texto += cifras[byte & 0xf];
}

// The length of the valid UTF-8 sequence that starts at i; 0 when none does.
std::size_t largoUtf8(std::string_view texto, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(texto[i]);
    // Lead bytes 0xc2–0xdf start two-byte sequences, 0xe0–0xef three-byte ones and 0xf0–0xf4
    // four-byte ones. 0x80–0xc1 and 0xf5–0xff start none, so they get 0.
    const std::size_t largo = byte >= 0xc2 && byte <= 0xdf ? 2 : byte >= 0xe0 && byte <= 0xef ? 3 : byte >= 0xf0 && byte <= 0xf4 ? 4 : 0;
    // A sequence cut short by the end of the text counts as no sequence.
    if (largo == 0 || i + largo > texto.size())
        return 0;
    for (std::size_t k = 1; k < largo; ++k)
        if ((static_cast<unsigned char>(texto[i + k]) & 0xc0) != 0x80)
            return 0;
    return largo;
}

} // namespace

std::string textoVisible(std::string_view texto)
{
    std::string visible;
    visible.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto byte = static_cast<unsigned char>(texto[i]);
        // Bytes below 0x80 are one character each and are sorted by the branches below.
        const std::size_t largo = byte >= 0x80 ? largoUtf8(texto, i) : 1;
        // C1 controls written in UTF-8, and bytes of no valid sequence,
        // could drive a terminal too.
        const bool controlC1 = largo == 2 && byte == 0xc2 && static_cast<unsigned char>(texto[i + 1]) <= 0x9f;
        // For example, the bytes c2 9b become \xc2\x9b and a lone 0xff becomes \xff, while c3 a9
        // is copied as it is.
        if (largo == 0) {
            agregarHexadecimal(visible, byte);
        } else if (controlC1) {
            agregarHexadecimal(visible, byte);
            agregarHexadecimal(visible, static_cast<unsigned char>(texto[++i]));
        } else if (largo > 1) {
            visible.append(texto, i, largo);
            i += largo - 1;
        } else if (byte == '\\') {
            visible += "\\\\";
        } else if (byte == '\n') {
            visible += "\\n";
        } else if (byte == '\t') {
            visible += "\\t";
        } else if (byte == '\r') {
            visible += "\\r";
        } else if (byte == 0x1b) {
            visible += "\\033";
        } else if (byte < 0x20 || byte == 0x7f) {
            agregarHexadecimal(visible, byte);
        } else {
            visible += static_cast<char>(byte);
        }
    }
    return visible;
}

const char* prioridadDeFallo()
{
    // Worked out once, on the first call, and kept for the whole run.
    static const bool alDiario = [] {
        const char* diario = std::getenv("JOURNAL_STREAM");
        struct stat errores {};
        // JOURNAL_STREAM holds device:inode in decimal. The prefix is used only when that text
        // matches descriptor 2 exactly, so a standard error that a service redirected elsewhere
        // gets none.
        return diario != nullptr && fstat(2, &errores) == 0
               && std::to_string(errores.st_dev) + ":" + std::to_string(errores.st_ino) == diario;
    }();
    return alDiario ? "<3>" : "";
}

void avisar(const std::string& mensaje)
{
    std::fprintf(stderr, "%starvelo-cli: %s\n", prioridadDeFallo(), mensaje.c_str());
}
