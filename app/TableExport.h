#pragma once

#include <QModelIndexList>
#include <QString>

class QAbstractItemModel;

namespace quintavio {

// Every row of a table in the order given, with a header line, the cells as shown,
// separated by `separator`, one line per row ending in a newline: as a spreadsheet pastes
// it (tabs) or reads it (commas; a cell holding a comma, a quote or a line break is
// quoted).
QString tableText(const QAbstractItemModel &model, QChar separator);
// Only the selected cells: the rows and columns they span, with the header line of
// those columns; a cell of that block not selected is left empty.
QString selectedCellsText(const QAbstractItemModel &model, const QModelIndexList &selected);

// Writes the table as CSV (UTF-8), all or nothing. Throws Error on failure.
void writeTableCsv(const QAbstractItemModel &model, const QString &path);
// Writes the table as a PDF on A4 pages, under a title; `fitOnePage` shrinks it onto one
// landscape page. Throws Error on failure.
void writeTablePdf(const QAbstractItemModel &model, const QString &title, const QString &path, bool fitOnePage);

} // namespace quintavio
