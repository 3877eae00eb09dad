#include "app/TableExport.h"

#include "app/FigureDelegate.h"
#include "app/FigureTableModel.h"
#include "app/ItalianMessages.h"
#include "common/Error.h"
#include "common/WholeFile.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace quintavio {

namespace {

QString cellOf(const QString &text, QChar separator)
{
    if (separator == QLatin1Char('\t'))
        return QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
        return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return text;
}

QString line(const QStringList &cells, QChar separator)
{
    QStringList out;
    for (const QString &cell : cells)
        out << cellOf(cell, separator);
    return out.join(separator) + QLatin1Char('\n');
}

QStringList headers(const QAbstractItemModel &model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

QStringList rowTexts(const QAbstractItemModel &model, int r)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.index(r, c).data().toString();
    return out;
}


// A column of a printout: its header, its alignment (numbers to the right, as the first
// row's cell is aligned), whether it starts a group of columns ("BA 1" after "VE 5"), and
// the texts of its cells.
struct PrintedColumn
{
    QString header;
    int alignment = Qt::AlignLeft;
    bool startsGroup = false;
    QStringList cells;

    int widestCell(const QFontMetrics &metrics) const
    {
        int widest = 0;
        for (const QString &text : cells)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest;
    }
    int widestHeaderWord(const QFontMetrics &metrics) const
    {
        int widest = 0;
        for (const QString &word : header.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest;
    }
};

// "BA 1" is column 1 of the group "BA"; a header of another form belongs to no group.
QString groupOf(const QString &header)
{
    static const QRegularExpression grouped(QStringLiteral("^(\\S+) \\d+$"));
    const QRegularExpressionMatch match = grouped.match(header);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::vector<PrintedColumn> printedColumns(const QAbstractItemModel &model)
{
    std::vector<PrintedColumn> columns;
    QString previousGroup;
    for (int c = 0; c < model.columnCount(); ++c) {
        PrintedColumn column;
        column.header = model.headerData(c, Qt::Horizontal).toString();
        const QString group = groupOf(column.header);
        column.startsGroup = !group.isEmpty() && group != previousGroup;
        previousGroup = group;
        if (model.rowCount() > 0) {
            const QVariant align = model.index(0, c).data(Qt::TextAlignmentRole);
            if (align.isValid())
                column.alignment = align.toInt() & Qt::AlignHorizontal_Mask;
        }
        for (int r = 0; r < model.rowCount(); ++r)
            column.cells << model.index(r, c).data().toString();
        columns.push_back(std::move(column));
    }
    return columns;
}

// How a cell is printed: the marks the view paints (FigureDelegate), kept on paper.
struct CellLook
{
    QColor ink = Qt::black;
    QBrush fill = Qt::NoBrush;
    bool bold = false;
};

CellLook cellLook(const QModelIndex &index)
{
    CellLook look;
    const int marks = index.data(FigureTableModel::MarkRole).toInt();
    const QVariant heat = index.data(FigureTableModel::HeatRole);
    if (heat.isValid() && heat.toDouble() >= 0) {
        const QColor colour = FigureDelegate::heatColour(heat.toDouble());
        look.fill = colour;
        if (colour.lightness() < 110)
            look.ink = Qt::white;
    } else if (marks & MarkDrawn) {
        look.fill = FigureDelegate::drawnColour();
    } else if (marks & MarkNext) {
        look.fill = FigureDelegate::nextColour();
    }
    if (marks & MarkSincrono) {
        look.bold = true;
        look.ink = FigureDelegate::sincronoColour();
    }
    if (marks & (MarkDrawn | MarkNext))
        look.bold = true;
    return look;
}

} // namespace

QString tableText(const QAbstractItemModel &model, QChar separator)
{
    QString text = line(headers(model), separator);
    for (int r = 0; r < model.rowCount(); ++r)
        text += line(rowTexts(model, r), separator);
    return text;
}

QString selectedCellsText(const QAbstractItemModel &model, const QModelIndexList &selected)
{
    if (selected.isEmpty())
        return {};
    std::map<int, std::map<int, QString>> cells; // row -> column -> text
    int firstColumn = model.columnCount(), lastColumn = -1;
    for (const QModelIndex &index : selected) {
        cells[index.row()][index.column()] = index.data().toString();
        firstColumn = std::min(firstColumn, index.column());
        lastColumn = std::max(lastColumn, index.column());
    }
    QStringList header;
    for (int c = firstColumn; c <= lastColumn; ++c)
        header << model.headerData(c, Qt::Horizontal).toString();
    QString text = line(header, QLatin1Char('\t'));
    for (const auto &[row, columns] : cells) {
        QStringList out;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const auto it = columns.find(c);
            out << (it == columns.end() ? QString() : it->second);
        }
        text += line(out, QLatin1Char('\t'));
    }
    return text;
}

void writeTableCsv(const QAbstractItemModel &model, const QString &path)
{
    if (const auto reason = writeWholeFile(path, tableText(model, QLatin1Char(',')).toUtf8()))
        throw Error(notSavedMessage(path, *reason));
}

void writeTablePdf(const QAbstractItemModel &model, const QString &title, const QString &path, bool landscape)
{
    const std::vector<PrintedColumn> columns = printedColumns(model);
    const int rows = model.rowCount();
    // Drawn in memory first: the file then takes the whole document or is left as it was.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Quintavio"));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8.5);
        QFont bold = font;
        bold.setBold(true);
        // Portrait when the table fits its width at the usual size, else landscape.
        const int pad = 18; // about 1.5 mm on each side of a cell's text
        const QFontMetrics measure(bold, &pdf);
        int natural = 0;
        for (const PrintedColumn &column : columns)
            natural += std::max(column.widestCell(measure), measure.horizontalAdvance(column.header)) + 2 * pad;
        const double portraitWidth = pdf.pageLayout().paintRectPixels(pdf.resolution()).width();
        pdf.setPageOrientation(landscape || natural > portraitWidth ? QPageLayout::Landscape : QPageLayout::Portrait);

        QPainter painter(&pdf);
        const QRect page = painter.viewport();
        const QFontMetrics metrics(bold, &pdf);
        // Each column as wide as its widest cell and its whole header; headers wrap at
        // their blanks when the page is too narrow for them on one line, and the table is
        // made smaller only when even that does not fit. Room left over is shared out, so
        // that the table spans the page.
        std::vector<double> widths;
        double total = 0;
        for (const PrintedColumn &column : columns) {
            widths.push_back(std::max(column.widestCell(metrics), metrics.horizontalAdvance(column.header)) + 2 * pad);
            total += widths.back();
        }
        if (total > page.width()) {
            total = 0;
            for (size_t c = 0; c < columns.size(); ++c) {
                widths[c] = std::max(columns[c].widestCell(metrics), columns[c].widestHeaderWord(metrics)) + 2 * pad;
                total += widths[c];
            }
        }
        const double scale = total > page.width() ? page.width() / total : 1.0;
        const double logicalWidth = page.width() / scale;
        if (total > 0 && total < logicalWidth) {
            for (double &w : widths)
                w *= logicalWidth / total;
        }
        const double lineHeight = metrics.height();
        const double rowHeight = lineHeight + pad;
        double headerHeight = rowHeight;
        for (size_t c = 0; c < columns.size(); ++c) {
            const QRectF needed = metrics.boundingRect(QRect(0, 0, int(widths[c]) - 2 * pad, 100000),
                                                       Qt::TextWordWrap, columns[c].header);
            headerHeight = std::max(headerHeight, needed.height() + pad);
        }
        QFont titleFont = bold;
        titleFont.setPointSizeF(11);
        const double titleHeight = QFontMetrics(titleFont, &pdf).height() * 2;
        const double footerHeight = lineHeight * 2;
        const double room = (page.height() - titleHeight - footerHeight) / scale - headerHeight;
        const int rowsPerPage = std::max(1, int(room / rowHeight));
        const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);

        const auto drawCell = [&](const QRectF &cell, const QString &text, int alignment, const QFont &cellFont,
                                  const QColor &ink, const QBrush &fill) {
            if (fill.style() != Qt::NoBrush)
                painter.fillRect(cell, fill);
            painter.setPen(QPen(QColor(170, 170, 170), 1));
            painter.drawRect(cell);
            painter.setFont(cellFont);
            painter.setPen(ink);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), alignment | Qt::AlignVCenter | Qt::TextWordWrap, text);
        };
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                pdf.newPage();
            painter.resetTransform();
            painter.setPen(Qt::black);
            painter.setFont(titleFont);
            painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             title);
            painter.setFont(font);
            painter.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
                             Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(pages));
            painter.translate(0, titleHeight);
            painter.scale(scale, scale);
            double x = 0;
            for (size_t c = 0; c < columns.size(); ++c) {
                drawCell(QRectF(x, 0, widths[c], headerHeight), columns[c].header, columns[c].alignment, bold, Qt::black,
                         QColor(232, 232, 232));
                x += widths[c];
            }
            const int first = p * rowsPerPage;
            const int last = std::min(rows, first + rowsPerPage);
            for (int r = first; r < last; ++r) {
                const double y = headerHeight + (r - first) * rowHeight;
                x = 0;
                for (size_t c = 0; c < columns.size(); ++c) {
                    const QModelIndex index = model.index(r, int(c));
                    const CellLook look = cellLook(index);
                    const QVariant align = index.data(Qt::TextAlignmentRole);
                    const int alignment = align.isValid() ? align.toInt() & Qt::AlignHorizontal_Mask : columns[c].alignment;
                    drawCell(QRectF(x, y, widths[c], rowHeight), index.data().toString(), alignment,
                             look.bold ? bold : font, look.ink, look.fill);
                    x += widths[c];
                }
            }
            // A heavier line between the groups of columns (the wheels of the tabellone).
            painter.setPen(QPen(Qt::black, 5));
            x = 0;
            const double bottom = headerHeight + (last - first) * rowHeight;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c > 0 && columns[c].startsGroup)
                    painter.drawLine(QPointF(x, 0), QPointF(x, bottom));
                x += widths[c];
            }
        }
        if (!painter.end())
            throw Error(QStringLiteral("Il file \"%1\" non è stato salvato: il PDF non si è potuto comporre.")
                            .arg(QDir::toNativeSeparators(path)));
    }
    if (const auto reason = writeWholeFile(path, bytes))
        throw Error(notSavedMessage(path, *reason));
}

} // namespace quintavio
