#pragma once
// A read-only folder field. It keeps the folder's path as bytes (shown
// decoded, a name that is not UTF-8 with replacement characters, the whole
// path as its tip) and takes a single folder dropped on it.
#include <QLineEdit>

#include <functional>
#include <optional>
#include <string>

class CampoCarpeta final : public QLineEdit {
public:
    explicit CampoCarpeta(QWidget* padre);

    const std::string& ruta() const { return ruta_; }
    void fijarRuta(const std::string& ruta);

    // Runs with the path of a folder dropped on the field.
    std::function<void(const std::string&)> alSoltarCarpeta;

protected:
    // Without the focus a path too long for the field loses its middle, so
    // the last folder's name stays in view; the text itself stays whole.
    void paintEvent(QPaintEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    std::string ruta_;
};

// The folder of a drop: one local item that is an existing folder.
std::optional<std::string> carpetaSoltada(const class QMimeData* datos);
