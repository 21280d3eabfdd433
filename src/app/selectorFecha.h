#pragma once
// The date picker: a calendar pop-up, the region's short date picture with
// the year always in four digits (so "96" is never read as 2096), and one
// Tab stop (Tab leaves the picker instead of walking its fields).
#include <QDateEdit>

class SelectorFecha final : public QDateEdit {
public:
    explicit SelectorFecha(QWidget* padre);

    void fijarFormatoDe(const QLocale& region);

protected:
    bool focusNextPrevChild(bool siguiente) override;
};

// The date picture with a two-digit year field made a four-digit one;
// quoted text is left as it is.
QString formatoConAnioCompleto(const QString& formato);
