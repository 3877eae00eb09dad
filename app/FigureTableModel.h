#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quintavio {

// What a cell of a statistics table is marked with, painted by FigureDelegate.
enum CellMark : int {
    NoMark = 0,
    MarkDrawn = 1,     // a number of the draw shown, where it stood before it
    MarkNext = 2,      // a number of the draws after the state shown
    MarkSincrono = 4,  // a number sharing its row of the tabellone with others
};

// One cell of a statistics table: the text shown, the value it sorts by (numbers as
// numbers), its marks, an optional heat from 0 (cold) to 1 (hot) and a tooltip.
struct FigureCell
{
    QString text;
    QVariant sortValue;
    int marks = NoMark;
    double heat = -1; // below 0: no heat colour
    QString toolTip;
};

// A row of a statistics table and what a double click on it opens: a combination on a
// wheel, or a draw.
struct FigureRow
{
    std::vector<FigureCell> cells;
    int wheel = -1;          // stats wheel index, -1 when the row names none
    QString combination;     // "25" or "25-90", empty when none
    int drawIndex = -1;      // a draw of the history, -1 when none
};

// A table model over figures already computed by the statistics library: the views
// fill it, it never computes. Sorted through a QSortFilterProxyModel by sortRole.
class FigureTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role { SortRole = Qt::UserRole + 1, MarkRole, HeatRole };

    using QAbstractTableModel::QAbstractTableModel;

    void setHeaders(const QStringList &headers);
    void setRows(std::vector<FigureRow> rows);
    const FigureRow &row(int r) const { return m_rows[size_t(r)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    std::vector<FigureRow> m_rows;
};

// A cell showing a number: its text, sorted as a number.
FigureCell numberCell(long long value);
// A cell showing a real number with `decimals` decimals (Italian decimal comma), sorted
// by its value.
FigureCell realCell(double value, int decimals);
// A cell of text, sorted as text.
FigureCell textCell(const QString &text);

} // namespace quintavio
