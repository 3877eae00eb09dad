#include "app/TableExport.h"

#include "common/Error.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
    file.write(tableText(model, QLatin1Char(',')).toUtf8());
    if (!file.commit())
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void writeTablePdf(const QAbstractItemModel &model, const QString &title, const QString &path, bool fitOnePage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Quintavio"));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        const int columns = model.columnCount();
        pdf.setPageOrientation(fitOnePage || columns > 8 ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter painter(&pdf);
        const QRect page = painter.viewport();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(28);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // Each column as wide as its widest text.
        std::vector<int> widths(size_t(columns), 0);
        const QStringList head = headers(model);
        for (int c = 0; c < columns; ++c) {
            widths[size_t(c)] = metrics.horizontalAdvance(head.at(c));
            for (int r = 0; r < model.rowCount(); ++r)
                widths[size_t(c)] = std::max(widths[size_t(c)], metrics.horizontalAdvance(model.index(r, c).data().toString()));
            widths[size_t(c)] += 16;
        }
        int tableWidth = 0;
        for (int w : widths)
            tableWidth += w;
        const int rowHeight = metrics.height() + 8;
        const int titleHeight = rowHeight * 2;
        const int rows = model.rowCount() + 1;
        double scale = std::min(1.0, double(page.width()) / std::max(1, tableWidth));
        if (fitOnePage)
            scale = std::min(scale, double(page.height() - titleHeight) / (double(rows) * rowHeight));
        const int rowsPerPage = std::max(1, int((page.height() - titleHeight) / (rowHeight * scale)) - 1);
        for (int first = 0; first < model.rowCount() || first == 0; first += rowsPerPage) {
            if (first > 0)
                pdf.newPage();
            painter.resetTransform();
            painter.drawText(QRect(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
            painter.translate(0, titleHeight);
            painter.scale(scale, scale);
            const auto drawRow = [&](int y, const QStringList &texts, bool bold) {
                QFont f = font;
                f.setBold(bold);
                painter.setFont(f);
                int x = 0;
                for (int c = 0; c < columns; ++c) {
                    const QRect cell(x, y, widths[size_t(c)], rowHeight);
                    painter.drawRect(cell);
                    painter.drawText(cell.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, texts.value(c));
                    x += widths[size_t(c)];
                }
            };
            drawRow(0, head, true);
            const int last = fitOnePage ? model.rowCount() : std::min(model.rowCount(), first + rowsPerPage);
            for (int r = first; r < last; ++r)
                drawRow((r - first + 1) * rowHeight, rowTexts(model, r), false);
            if (fitOnePage)
                break;
        }
        if (!painter.end())
            throw Error(QStringLiteral("%1: the PDF could not be written").arg(path));
    }
    if (!file.commit())
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace quintavio
