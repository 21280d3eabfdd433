#pragma once
// The rows of the result list, held compactly (one buffer of five texts per
// row) so that a million rows stay small, behind a Qt table model.
#include "busqueda.h"
#include "configuracionRegional.h"

#include <QAbstractTableModel>

#include <memory>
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
    FilaResultado fila(std::size_t fila) const;

    // Rows are added in batches: agregar keeps the row aside, publicar shows
    // all the kept rows at once.
    void agregar(FilaResultado&& fila);
    void publicar();
    // Removes every row, kept ones too.
    void vaciar();
    // Removes the rows (ascending row numbers); the others keep their order.
    void quitar(const std::vector<int>& filasOrdenadas);
    // Stable sort by a column; selections and the current row follow their rows.
    void ordenar(int columna, const ConfiguracionRegional& regional, int anioActual);

private:
    struct FilaCompacta {
        std::unique_ptr<char[]> textos; // the five texts, one after the other
        std::uint32_t fin[5];           // end of each text in the buffer
    };

    static FilaCompacta compactar(const FilaResultado& fila);

    std::vector<FilaCompacta> filas_;
    std::vector<FilaCompacta> pendientes_;
};
