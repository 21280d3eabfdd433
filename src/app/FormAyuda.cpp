#include "FormAyuda.h"

TFrmAyuda::TFrmAyuda(QWidget* dueno) : QDialog(dueno)
{
    setWindowTitle(QStringLiteral("Tarvelo"));
}
