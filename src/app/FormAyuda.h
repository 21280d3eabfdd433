#pragma once
// The help window, shown modally from the main menu.
#include <QDialog>

class TFrmAyuda final : public QDialog {
public:
    explicit TFrmAyuda(QWidget* dueno);
};
