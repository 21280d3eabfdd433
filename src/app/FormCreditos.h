#pragma once
// The About window: who makes the program, how to reach them, and a hidden
// picture behind the icon.
#include "ventanaSecundaria.h"

#include <QImage>

class Enlace;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ServiciosPlataforma;

class TFormAcerca final : public VentanaSecundaria {
public:
    TFormAcerca(QWidget* dueno, ServiciosPlataforma& plataforma);

    QPushButton* BitBtn1;
    QFrame *Panel1, *Panel2;
    QLabel *Label1, *Label2, *Image1;
    Enlace *Label3, *Label4;
    QPlainTextEdit* Memo1;

    void Label3Click();
    void Label4Click();
    void Image1DblClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ServiciosPlataforma& plataforma_;
};

extern const char* const textoAcercaDe;

// The hidden picture: each pixel (x, y) coloured x·x·y in 32-bit arithmetic,
// its lowest byte red, then green, then blue.
QImage imagenOculta(QSize tamano);
