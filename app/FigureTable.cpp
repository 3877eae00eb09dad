#include "app/FigureTable.h"

#include "app/FigureDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>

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
    applyFontSizes();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QModelIndex source = m_proxy->mapToSource(index);
        if (source.isValid())
            Q_EMIT rowActivated(m_model->row(source.row()));
    });
}

void FigureTable::setColumnSample(const QString &sample)
{
    m_columnSample = sample;
    applyFontSizes();
}

void FigureTable::applyFontSizes()
{
    const QFontMetrics metrics = fontMetrics();
    const int room = std::max(2, metrics.averageCharWidth() / 2);
    verticalHeader()->setDefaultSectionSize(metrics.height() + 2 * room);
    if (!m_columnSample.isEmpty()) {
        horizontalHeader()->setMinimumSectionSize(metrics.averageCharWidth());
        horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(m_columnSample) + room);
    }
}

void FigureTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        applyFontSizes();
    QTableView::changeEvent(event);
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
