#pragma once

#include "app/FigureTableModel.h"

#include <QTableView>

class QSortFilterProxyModel;

namespace quintavio {

// A table of statistics: a FigureTableModel behind a sort proxy, coloured by
// FigureDelegate, sorted by clicking a header. A double click (or Enter) on a row hands
// the row on.
class FigureTable : public QTableView
{
    Q_OBJECT

public:
    explicit FigureTable(QWidget *parent = nullptr);

    FigureTableModel *figures() const { return m_model; }
    // The model in the order shown (sorted as the user asked).
    QAbstractItemModel *shownModel() const;
    // Fills the table, keeping the sort the user chose.
    void setRows(std::vector<FigureRow> rows);
    // Columns as wide as this text (narrow tables of numbers), in the table's font.
    void setColumnSample(const QString &sample);
    // Rows taller than the font asks, to span the table's height when they are few (the
    // Mappa's wheels); never shorter than the font asks.
    void setRowsSpanHeight(bool span);
    // The width the columns need (their contents and headers whole), with the frame and a
    // scroll bar: what a layout beside other tables shares the room by.
    QSize sizeHint() const override;

Q_SIGNALS:
    void rowActivated(const FigureRow &row);

protected:
    // Rows and sample columns follow the font when it changes.
    void changeEvent(QEvent *event) override;
    // The columns span the table's width again when it changes.
    bool viewportEvent(QEvent *event) override;

private:
    void applyFontSizes();
    // Each column as wide as its contents and its header, measured again.
    void measureColumns();
    // The columns at their measured widths, and the room left over shared among them so
    // that they span the table; a column the user resized keeps its width, and so do
    // the others from then on.
    void spreadColumns();

    std::vector<int> m_neededWidths; // by column, from measureColumns()
    bool m_spreading = false;
    bool m_resizedByUser = false;
    bool m_rowsSpanHeight = false;

    QString m_columnSample;
    FigureTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
};

} // namespace quintavio
