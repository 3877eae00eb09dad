#include "app/FigureTable.h"

#include "app/FigureDelegate.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace quintavio {

FigureTable::FigureTable(QWidget *parent)
    : QTableView(parent)
    , m_model(new FigureTableModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(FigureTableModel::SortRole);
    setModel(m_proxy);
    setItemDelegate(new FigureDelegate(this));
    setSortingEnabled(true);
    // Unsorted until the user clicks a header: the rows keep the order the view gave.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            Q_EMIT rowActivated(m_model->row(source.row()));
    });
}

QAbstractItemModel *FigureTable::shownModel() const
{
    return m_proxy;
}

void FigureTable::setRows(std::vector<FigureRow> rows)
{
    const bool firstFill = m_model->rowCount() == 0;
    m_model->setRows(std::move(rows));
    if (firstFill)
        resizeColumnsToContents();
}

} // namespace quintavio
