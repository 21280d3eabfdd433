#pragma once
// Messages of tarvelo-cli on standard error. Names may hold control
// characters (a newline, an escape sequence); they are written escaped so
// that they can neither split a line nor drive the terminal.
#include <string>
#include <string_view>

// The text with control characters written as \n, \t, \r, \033 or \xNN
// (also a C1 control character in UTF-8, and bytes that are no valid
// UTF-8), and a backslash doubled, so that every name reads back unmistaken.
std::string textoVisible(std::string_view texto);

// "<3>" where standard error is the journal (JOURNAL_STREAM names its
// device and inode), so that the journal files the line as an error
// (journalctl -p err); elsewhere "".
const char* prioridadDeFallo();

// "tarvelo-cli: " and the message, on a line of its own, as a failure.
void avisar(const std::string& mensaje);
