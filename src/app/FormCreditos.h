#pragma once
// The About window, shown modally from the main menu.
#include <QDialog>

class TFormAcerca final : public QDialog {
public:
    explicit TFormAcerca(QWidget* dueno);
};
