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

Q_SIGNALS:
    void rowActivated(const FigureRow &row);

protected:
    // Rows and sample columns follow the font when it changes.
    void changeEvent(QEvent *event) override;

private:
    void applyFontSizes();

    QString m_columnSample;
    FigureTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
};

} // namespace quintavio
