#include "modeloResultados.h"

#include "ordenResultados.h"

#include <cstring>
#include <limits>
#include <iterator>

namespace {

constexpr int columnas = 5;
// The byte-count column is kept for the sort and the totals, not shown.
constexpr int columnasVisibles = 4;

const char* const titulos[columnasVisibles] = {"Archivo", "Tamaño", "Modificado", "Creado"};

constexpr std::int64_t sinFecha = std::numeric_limits<std::int64_t>::min();

std::int64_t numeroDe(std::optional<FechaHora> fecha)
{
    return fecha ? fecha->milisegundos : sinFecha;
}

constexpr std::size_t tamanoDeBloque = 1 << 20;

// Above this many separate blocks of removed rows, one reset is cheaper than
// telling the views about each block.
constexpr std::size_t bloquesMaximosDeQuita = 64;

} // namespace

int ModeloResultados::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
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
    if (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)
        return {};
    if (rol == Qt::ToolTipRole && indice.column() != columnaArchivo)
        return {};
    const std::string_view celda = texto(static_cast<std::size_t>(indice.row()), indice.column());
    return QString::fromUtf8(celda.data(), static_cast<qsizetype>(celda.size()));
}

QVariant ModeloResultados::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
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

std::string_view ModeloResultados::texto(std::size_t fila, int columna) const
{
    const FilaCompacta& compacta = filas_[fila];
    const std::uint32_t inicio = columna == 0 ? 0 : compacta.fin[columna - 1];
    return {compacta.textos + inicio, compacta.fin[columna] - inicio};
}

std::optional<FechaHora> ModeloResultados::fecha(std::size_t fila, int columna) const
{
    const std::int64_t numero = filas_[fila].fechas[columna == columnaCreado ? 1 : 0];
    return numero == sinFecha ? std::nullopt : std::optional<FechaHora>(FechaHora{numero});
}

char* ModeloResultados::reservar(std::size_t bytes)
{
    if (bytes > libreEnBloque_) {
        const std::size_t tamano = std::max(bytes, tamanoDeBloque);
        bloques_.push_back(std::make_unique_for_overwrite<char[]>(tamano));
        libre_ = bloques_.back().get();
        libreEnBloque_ = tamano;
    }
    char* lugar = libre_;
    libre_ += bytes;
    libreEnBloque_ -= bytes;
    return lugar;
}

ModeloResultados::FilaCompacta ModeloResultados::compactar(const FilaResultado& fila)
{
    const std::string* textos[columnas] = {&fila.ruta, &fila.tamano, &fila.modificado, &fila.creado, &fila.bytes};
    FilaCompacta compacta{};
    compacta.fechas[0] = numeroDe(fila.fechaModificado);
    compacta.fechas[1] = numeroDe(fila.fechaCreado);
    std::size_t total = 0;
    for (int i = 0; i < columnas; ++i) {
        total += textos[i]->size();
        compacta.fin[i] = static_cast<std::uint32_t>(total);
    }
    char* lugar = reservar(total);
    compacta.textos = lugar;
    for (const std::string* texto : textos) {
        std::memcpy(lugar, texto->data(), texto->size());
        lugar += texto->size();
    }
    return compacta;
}

void ModeloResultados::agregar(FilaResultado&& fila)
{
    pendientes_.push_back(compactar(fila));
}

void ModeloResultados::publicar()
{
    if (pendientes_.empty())
        return;
    const int primera = static_cast<int>(filas_.size());
    beginInsertRows({}, primera, primera + static_cast<int>(pendientes_.size()) - 1);
    std::move(pendientes_.begin(), pendientes_.end(), std::back_inserter(filas_));
    pendientes_.clear();
    endInsertRows();
}

void ModeloResultados::vaciar()
{
    pendientes_.clear();
    beginResetModel();
    filas_.clear();
    filas_.shrink_to_fit();
    bloques_.clear();
    libre_ = nullptr;
    libreEnBloque_ = 0;
    endResetModel();
}

void ModeloResultados::quitar(const std::vector<int>& filasOrdenadas)
{
    // Blocks of consecutive rows, removed from the bottom up.
    std::vector<std::pair<int, int>> bloques;
    for (const int fila : filasOrdenadas) {
        if (!bloques.empty() && bloques.back().second + 1 == fila)
            bloques.back().second = fila;
        else
            bloques.emplace_back(fila, fila);
    }
    if (bloques.size() > bloquesMaximosDeQuita) {
        beginResetModel();
        std::vector<bool> quitada(filas_.size());
        for (const int fila : filasOrdenadas)
            quitada[static_cast<std::size_t>(fila)] = true;
        std::size_t destino = 0;
        for (std::size_t origen = 0; origen < filas_.size(); ++origen)
            if (!quitada[origen])
                filas_[destino++] = std::move(filas_[origen]);
        filas_.resize(destino);
        endResetModel();
        return;
    }
    for (auto bloque = bloques.rbegin(); bloque != bloques.rend(); ++bloque) {
        beginRemoveRows({}, bloque->first, bloque->second);
        filas_.erase(filas_.begin() + bloque->first, filas_.begin() + bloque->second + 1);
        endRemoveRows();
    }
}

void ModeloResultados::ordenar(int columna)
{
    const std::vector<std::uint32_t> orden =
        ordenPorColumna(filas_.size(), columna,
                        {[this](std::size_t fila, int col) { return texto(fila, col); },
                         [this](std::size_t fila, int col) { return fecha(fila, col); }});

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rows move into their new places cycle by cycle, without a second list.
    std::vector<int> nuevaPosicion(filas_.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        nuevaPosicion[orden[i]] = static_cast<int>(i);
    std::vector<bool> colocada(filas_.size());
    for (std::size_t inicio = 0; inicio < filas_.size(); ++inicio) {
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

    const QModelIndexList anteriores = persistentIndexList();
    QModelIndexList nuevos;
    nuevos.reserve(anteriores.size());
    for (const QModelIndex& anterior : anteriores)
        nuevos.append(index(nuevaPosicion[static_cast<std::size_t>(anterior.row())], anterior.column()));
    changePersistentIndexList(anteriores, nuevos);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
