#include "app/FigureTableModel.h"

#include <QLocale>

namespace quintavio {

void FigureTableModel::setHeaders(const QStringList &headers)
{
    beginResetModel();
    m_headers = headers;
    endResetModel();
}

void FigureTableModel::setRows(std::vector<FigureRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int FigureTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FigureTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant FigureTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const std::vector<FigureCell> &cells = m_rows[size_t(index.row())].cells;
    if (size_t(index.column()) >= cells.size())
        return {};
    const FigureCell &cell = cells[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case SortRole:
        return cell.sortValue.isValid() ? cell.sortValue : QVariant(cell.text);
    case MarkRole:
        return cell.marks;
    case HeatRole:
        return cell.heat;
    case Qt::ToolTipRole:
        return cell.toolTip.isEmpty() ? QVariant() : QVariant(cell.toolTip);
    case Qt::TextAlignmentRole:
        return cell.sortValue.typeId() == QMetaType::QString || !cell.sortValue.isValid()
            ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
            : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant FigureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_headers.size() ? QVariant(m_headers.at(section)) : QVariant();
}

FigureCell numberCell(long long value)
{
    FigureCell cell;
    cell.text = QString::number(value);
    cell.sortValue = value;
    return cell;
}

FigureCell realCell(double value, int decimals)
{
    FigureCell cell;
    cell.text = QLocale(QLocale::Italian).toString(value, 'f', decimals);
    cell.sortValue = value;
    return cell;
}

FigureCell textCell(const QString &text)
{
    FigureCell cell;
    cell.text = text;
    cell.sortValue = text;
    return cell;
}

} // namespace quintavio
