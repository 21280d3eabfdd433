#pragma once
// Icons for the folder browser's tree: one plain folder picture for every
// entry. The default provider reads files to guess their type, which blocks
// for ever on a FIFO or a kernel file such as /proc/kmsg.
#include <QAbstractFileIconProvider>
#include <QIcon>

class ProveedorIconoCarpeta final : public QAbstractFileIconProvider {
public:
    // Made on the window thread; the model asks from its own thread.
    ProveedorIconoCarpeta();

    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo& archivo) const override;
    QString type(const QFileInfo& archivo) const override;

private:
    QIcon carpeta_;
};
