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

// Writes the table as CSV (UTF-8), all or nothing: a failure (a full disk) leaves the
// previous file whole. Throws Error with an Italian message naming the file and the reason.
void writeTableCsv(const QAbstractItemModel &model, const QString &path);
// Writes the table as a PDF on A4 pages (landscape when asked, or when the table is too
// wide for a portrait page), as readable as the view: the title (the draw and its date,
// the view) and page numbers on every page, the header row on every page with each header
// whole, numbers right-aligned, the columns spread over the page's width (the table made
// smaller only when it is wider than the page), the marks of the view kept (the draw's
// numbers, the following draws', the sincroni's colour and weight, the heat), a heavier
// line between groups of columns ("VE 5" | "RN 1", the wheels of the tabellone). All or
// nothing, as the CSV.
void writeTablePdf(const QAbstractItemModel &model, const QString &title, const QString &path, bool landscape);

} // namespace quintavio
