#pragma once
// The rows of the result list, held compactly so that a million rows stay
// small: each row's five texts lie one after the other in large shared
// blocks, with its two time stamps as numbers, behind a Qt table model.
// Views see four columns: the byte count stays inside, never shown.
// Removed rows free their room when the list is emptied.
#include "busqueda.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class ModeloResultados final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    std::size_t filas() const { return filas_.size(); }
    std::string_view texto(std::size_t fila, int columna) const;
    // The time stamp of a date column, as the scan gave it.
    std::optional<FechaHora> fecha(std::size_t fila, int columna) const;

    // Rows are added in batches: agregar keeps the row aside, publicar shows
    // all the kept rows at once.
    void agregar(FilaResultado&& fila);
    void publicar();
    // Removes every row, kept ones too.
    void vaciar();
    // Removes the rows (ascending row numbers); the others keep their order.
    void quitar(const std::vector<int>& filasOrdenadas);
    // Stable sort by a column; selections and the current row follow their rows.
    void ordenar(int columna);

private:
    struct FilaCompacta {
        const char* textos;   // the five texts, one after the other
        std::uint32_t fin[5]; // end of each text
        std::int64_t fechas[2]; // milliseconds of the local stamps, or sinFecha
    };

    FilaCompacta compactar(const FilaResultado& fila);
    char* reservar(std::size_t bytes);

    std::vector<FilaCompacta> filas_;
    std::vector<FilaCompacta> pendientes_;
    std::vector<std::unique_ptr<char[]>> bloques_;
    char* libre_ = nullptr; // the free end of the last block
    std::size_t libreEnBloque_ = 0;
};
