#include "app/FigureTable.h"

#include "app/FigureDelegate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include <numeric>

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
    // A column dragged wider or narrower by the user stays as the user left it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_spreading && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_resizedByUser = true;
    });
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
    if (event->type() == QEvent::FontChange) {
        applyFontSizes();
        if (!m_neededWidths.empty())
            measureColumns();
        spreadColumns();
    }
    QTableView::changeEvent(event);
}

bool FigureTable::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        spreadColumns();
    return handled;
}

void FigureTable::measureColumns()
{
    const QScopedValueRollback spreading(m_spreading, true);
    resizeColumnsToContents();
    const QHeaderView *header = horizontalHeader();
    m_neededWidths.assign(size_t(header->count()), 0);
    for (int c = 0; c < header->count(); ++c)
        m_neededWidths[size_t(c)] = std::max(header->sectionSize(c), header->sectionSizeHint(c));
}

void FigureTable::setRowsSpanHeight(bool span)
{
    m_rowsSpanHeight = span;
    spreadColumns();
}

void FigureTable::spreadColumns()
{
    if (m_rowsSpanHeight && m_model->rowCount() > 0) {
        QHeaderView *rows = verticalHeader();
        const int tall = std::max(rows->defaultSectionSize(), viewport()->height() / m_model->rowCount());
        for (int r = 0; r < m_model->rowCount(); ++r)
            rows->resizeSection(r, tall);
    }
    QHeaderView *header = horizontalHeader();
    if (m_resizedByUser || m_neededWidths.empty() || int(m_neededWidths.size()) != header->count())
        return;
    const QScopedValueRollback spreading(m_spreading, true);
    const int columns = int(m_neededWidths.size());
    const int needed = std::accumulate(m_neededWidths.begin(), m_neededWidths.end(), 0);
    const int extra = std::max(0, viewport()->width() - needed);
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, m_neededWidths[size_t(c)] + extra / columns + (c < extra % columns ? 1 : 0));
}

QSize FigureTable::sizeHint() const
{
    const QSize base = QTableView::sizeHint();
    if (m_neededWidths.empty())
        return base;
    const int needed = std::accumulate(m_neededWidths.begin(), m_neededWidths.end(), 0);
    return {needed + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(), base.height()};
}

QAbstractItemModel *FigureTable::shownModel() const
{
    return m_proxy;
}

void FigureTable::setRows(std::vector<FigureRow> rows)
{
    // Measured at the first rows and when the columns change (the Tabellone of another
    // wheel), not at every draw: the columns do not jump as the user steps.
    const bool firstFill = m_model->rowCount() == 0;
    m_model->setRows(std::move(rows));
    if (firstFill || int(m_neededWidths.size()) != horizontalHeader()->count()) {
        measureColumns();
        updateGeometry();
    }
    spreadColumns();
}

} // namespace quintavio
