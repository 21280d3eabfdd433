#pragma once
// The rows of the result list, held compactly so that a million rows stay
// small, behind a Qt table model. A row keeps its path (in large shared
// blocks of text), its byte count and its two time stamps; the size and date
// texts are made from these numbers when shown, with the regional settings
// given to the model (those the search that found the rows used).
// Views see four columns: the byte count stays inside, never shown.
// Removed rows free the room of their paths when the list is emptied.
#include "busqueda.h"
#include "configuracionRegional.h"
#include "ordenResultados.h"
#include "textosEnBloques.h"

#include <QAbstractTableModel>

#include <deque>
#include <string>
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

    // The settings the size and date texts are made with.
    void fijarRegional(const ConfiguracionRegional& regional);

    std::size_t filas() const { return publicadas_; }
    std::string_view ruta(std::size_t fila) const;
    std::int64_t bytes(std::size_t fila) const;
    // The time stamp of a date column, as the scan gave it.
    FechaHora fecha(std::size_t fila, int columna) const;
    // The text of any of the five columns, as the list shows it.
    std::string texto(std::size_t fila, int columna) const;

    // Rows are added in batches: agregar keeps the row aside, publicar shows
    // all the kept rows at once.
    void agregar(const FilaResultado& fila);
    void publicar();
    // Removes every row, kept ones too.
    void vaciar();
    // Removes the rows (ascending row numbers); the others keep their order.
    void quitar(const std::vector<int>& filasOrdenadas);
    // Stable sort by a column; selections and the current row follow their rows.
    void ordenar(int columna);

private:
    struct FilaCompacta {
        std::uint32_t ruta; // the path's number among the texts
        std::uint32_t largoRuta;
        std::int64_t bytes;
        FechaHora fechas[2]; // modified, created
    };

    // Rows from publicadas_ on are kept aside, not yet shown. Growing never
    // moves the rows already kept, so a long list never needs room for two
    // copies of itself, as a vector that doubles does.
    std::deque<FilaCompacta> filas_;
    std::size_t publicadas_ = 0;
    TextosEnBloques rutas_;
    ConfiguracionRegional regional_;
};
