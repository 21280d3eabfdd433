#pragma once
// The help window: a title band and the usage text, shown modally from the
// main menu. Its text can be edited; the edit lasts until the program ends.
#include "ventanaSecundaria.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmAyuda final : public VentanaSecundaria {
public:
    explicit TFrmAyuda(QWidget* dueno);

    QWidget* Shape1;
    QLabel *Label8, *Label7, *Image1;
    QPushButton* BitBtn1;
    QPlainTextEdit* Memo1;
};

// The usage text, line by line.
extern const char* const textoDeAyuda;

// The text with the fixed line breaks inside a paragraph (those after a
// blank) taken out; paragraphs and blank lines stay.
QString textoSinSaltosFijos(QString texto);
