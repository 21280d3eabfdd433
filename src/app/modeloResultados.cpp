/*
 * Serves the compact rows to views as a four-column table, making the size and date texts on each
 * request from the stored numbers and the regional settings. Rows come in through agregar and
 * become visible only at publicar, which tells the views of the whole batch with one insert.
 * quitar, ordenar and vaciar keep publicadas_ in step with filas_ and notify the views through
 * removals, layout changes or resets. Paths live in rutas_; each row refers to its path by number
 * and length.
 */
#include "modeloResultados.h"

#include "tamano.h"
#include "textoFecha.h"

namespace {

// The byte-count column is kept for the sort and the totals, not shown.
constexpr int columnasVisibles = 4;

// Indexed by section number in headerData.
const char* const titulos[columnasVisibles] = {"Archivo", "Tamaño", "Modificado", "Creado"};

// Above this many separate blocks of removed rows, one reset is cheaper than
// telling the views about each block.
constexpr std::size_t bloquesMaximosDeQuita = 64;

} // namespace

int ModeloResultados::rowCount(const QModelIndex& padre) const
{
    // Only published rows are counted; no row has children.
    return padre.isValid() ? 0 : static_cast<int>(publicadas_);
}

int ModeloResultados::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : columnasVisibles;
}

QVariant ModeloResultados::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    // Sizes are numbers, right-aligned as in every file manager.
    if (rol == Qt::TextAlignmentRole)
        return indice.column() == columnaTamano ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Only display and tooltip roles carry text, and a tooltip exists only for the path column,
    // where long paths get cut.
    if (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)
        return {};
    if (rol == Qt::ToolTipRole && indice.column() != columnaArchivo)
        return {};
    const auto fila = static_cast<std::size_t>(indice.row());
    if (indice.column() == columnaArchivo) {
        // The path bytes are decoded as UTF-8 for the view.
        const std::string_view camino = ruta(fila);
        return QString::fromUtf8(camino.data(), static_cast<qsizetype>(camino.size()));
    }
    return QString::fromStdString(texto(fila, indice.column()));
}

QVariant ModeloResultados::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Vertical headers and sections outside the visible columns have no data.
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnasVisibles)
        return {};
    if (rol == Qt::TextAlignmentRole && seccion == columnaTamano)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole)
        return {};
    return QString::fromUtf8(titulos[seccion]);
}

Qt::ItemFlags ModeloResultados::flags(const QModelIndex& indice) const
{
    return indice.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

void ModeloResultados::fijarRegional(const ConfiguracionRegional& regional)
{
    regional_ = regional;
    // Signals the range from the size column to the created column so views redraw the texts with
    // the new settings; with no rows nothing is sent.
    if (publicadas_ > 0)
        emit dataChanged(index(0, columnaTamano), index(static_cast<int>(publicadas_) - 1, columnaCreado));
}

std::string_view ModeloResultados::ruta(std::size_t fila) const
{
    return rutas_.texto(filas_[fila].ruta, filas_[fila].largoRuta);
}

std::int64_t ModeloResultados::bytes(std::size_t fila) const
{
    return filas_[fila].bytes;
}

FechaHora ModeloResultados::fecha(std::size_t fila, int columna) const
{
    // Index 1 holds the created stamp; any other column reads the modified stamp at index 0.
    return filas_[fila].fechas[columna == columnaCreado ? 1 : 0];
}

std::string ModeloResultados::texto(std::size_t fila, int columna) const
{
    switch (columna) {
    case columnaArchivo:
        return std::string(ruta(fila));
    case columnaModificado:
    case columnaCreado:
        return textoFechaHora(fecha(fila, columna), regional_);
    case columnaTamano:
        return formatearTamano(bytes(fila), regional_.separadorDecimal);
    default:
        // The hidden fifth column: the byte count as plain decimal digits.
        return std::to_string(bytes(fila));
    }
}

void ModeloResultados::agregar(const FilaResultado& fila)
{
    // The path text goes into rutas_; the row keeps only its number and its length, narrowed to 32
    // bits.
    filas_.push_back({rutas_.guardar(fila.ruta), static_cast<std::uint32_t>(fila.ruta.size()), fila.bytes,
                      {fila.modificado, fila.creado}});
}

void ModeloResultados::publicar()
{
    // Nothing kept aside means nothing to announce, so no empty insert reaches the views.
    if (publicadas_ == filas_.size())
        return;
    // With 10 rows published and 25 in filas_, views are told of rows 10 to 24 in one insertion.
    beginInsertRows({}, static_cast<int>(publicadas_), static_cast<int>(filas_.size()) - 1);
    publicadas_ = filas_.size();
    endInsertRows();
}

void ModeloResultados::vaciar()
{
    beginResetModel();
    // shrink_to_fit and rutas_.vaciar give the memory back, not just the row count.
    filas_.clear();
    filas_.shrink_to_fit();
    publicadas_ = 0;
    rutas_.vaciar();
    endResetModel();
}

void ModeloResultados::quitar(const std::vector<int>& filasOrdenadas)
{
    // Blocks of consecutive rows, removed from the bottom up.
    std::vector<std::pair<std::size_t, std::size_t>> bloques;
    // Consecutive numbers join one block: rows 2, 3, 4 and 9 give the blocks 2–4 and 9–9.
    for (const int numero : filasOrdenadas) {
        const auto fila = static_cast<std::size_t>(numero);
        if (!bloques.empty() && bloques.back().second + 1 == fila)
            bloques.back().second = fila;
        else
            bloques.emplace_back(fila, fila);
    }
    // Past 64 blocks, a single reset and one compacting pass replace the many removal signals.
    if (bloques.size() > bloquesMaximosDeQuita) {
        beginResetModel();
        std::vector<bool> quitada(filas_.size());
        for (const int fila : filasOrdenadas)
            quitada[static_cast<std::size_t>(fila)] = true;
        std::size_t destino = 0;
        for (std::size_t origen = 0; origen < filas_.size(); ++origen)
            if (!quitada[origen])
                filas_[destino++] = filas_[origen];
        filas_.resize(destino);
        // The removed rows are taken to be among the published ones, so publicadas_ drops by their
        // count; rows kept aside move up with the rest.
        publicadas_ -= filasOrdenadas.size();
        endResetModel();
        return;
    }
    // Removing from the bottom keeps the numbers of the earlier blocks valid: taking out row 9
    // leaves rows 2–4 where they were. The paths of removed rows stay in rutas_.
    for (auto bloque = bloques.rbegin(); bloque != bloques.rend(); ++bloque) {
        beginRemoveRows({}, static_cast<int>(bloque->first), static_cast<int>(bloque->second));
        filas_.erase(filas_.begin() + static_cast<std::ptrdiff_t>(bloque->first),
                     filas_.begin() + static_cast<std::ptrdiff_t>(bloque->second + 1));
        publicadas_ -= bloque->second + 1 - bloque->first;
        endRemoveRows();
    }
}

void ModeloResultados::ordenar(int columna)
{
    // Rows kept aside and not yet shown stay after the sorted ones.
    const std::vector<std::uint32_t> orden =
        ordenPorColumna(publicadas_, columna,
                        {[this](std::size_t fila) { return ruta(fila); }, [this](std::size_t fila) { return bytes(fila); },
                         [this](std::size_t fila, int col) { return fecha(fila, col); }});

    // Sent before any row moves, so views can save their persistent indexes against the old order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rows move into their new places cycle by cycle, without a second list.
    std::vector<int> nuevaPosicion(orden.size());
    // Inverts the order: with orden {2,0,1}, old row 2 goes to 0, old 0 to 1 and old 1 to 2, so
    // nuevaPosicion is {1,2,0}.
    for (std::size_t i = 0; i < orden.size(); ++i)
        nuevaPosicion[orden[i]] = static_cast<int>(i);
    std::vector<bool> colocada(orden.size());
    // Each cycle saves its first row, then each position takes the row orden names, until the
    // cycle returns to its start. With orden {2,0,1} from position 0, position 0 takes old 2 and
    // position 2 takes old 1, and the saved old 0 lands at position 1.
    for (std::size_t inicio = 0; inicio < orden.size(); ++inicio) {
        if (colocada[inicio])
            continue;
        const FilaCompacta primera = filas_[inicio];
        std::size_t destino = inicio;
        for (std::size_t origen = orden[destino]; origen != inicio; origen = orden[destino]) {
            filas_[destino] = filas_[origen];
            colocada[destino] = true;
            destino = origen;
        }
        filas_[destino] = primera;
        colocada[destino] = true;
    }

    // Each persistent index moves to its row's new position, so selections and the current row
    // follow their rows.
    const QModelIndexList anteriores = persistentIndexList();
    QModelIndexList nuevos;
    nuevos.reserve(anteriores.size());
    for (const QModelIndex& anterior : anteriores)
        nuevos.append(index(nuevaPosicion[static_cast<std::size_t>(anterior.row())], anterior.column()));
    changePersistentIndexList(anteriores, nuevos);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
