#include "FormCreditos.h"

TFormAcerca::TFormAcerca(QWidget* dueno) : QDialog(dueno)
{
    setWindowTitle(QStringLiteral("Acerca de Tarvelo 1.0"));
}
