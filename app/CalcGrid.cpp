// The calculation grid: header confirmations, clearing a line, the mode buttons and
// the presence scale.

#include "app/ClickLabel.h"
#include "app/WidgetColours.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "grid/GridGeometry.h"
#include "grid/HeaderConfirmation.h"
#include "grid/PresenceScale.h"
#include "search/CellNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace quintavio {

namespace {

// The focus goes to a header as by the keyboard, with its text selected, so that the
// digits typed next replace it.
void focusAndSelect(QLineEdit *header)
{
    header->setFocus(Qt::TabFocusReason);
    header->selectAll();
}

} // namespace

void MainWindow::confirmHeaderLine(int h)
{
    const HeaderLine line = headerLine(h);
    std::array<QString, gridSize> partners;
    for (size_t i = 0; i < partners.size(); ++i)
        partners[i] = header(line.partners[i])->text();
    const GridMode mode = m_sumMode->isChecked() ? GridMode::Sum : GridMode::Difference;
    // The whole line is worked out before any cell is written; a header that cannot be
    // read stops here with nothing written and the focus where it was.
    const auto values = confirmHeader(header(h)->text(), partners, mode);
    if (!values)
        return; // an empty header: nothing to confirm
    for (size_t i = 0; i < values->size(); ++i)
        gridCell(line.cells[i])->setText(QString::number((*values)[i]));
    recolourGrid();
    focusAndSelect(header(nextHeader(h)));
}

bool MainWindow::handleHeaderKey(int h, QKeyEvent *event)
{
    // Keys that type no character (arrows, Delete, focus keys) are not key presses here.
    const QString typed = event->text();
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Delete)
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (typed.isEmpty() && !enter)
        return false;
    if (enter)
        guarded([this, h] { confirmHeaderLine(h); });
    // Only digits and backspace reach the box; Enter too is taken away once confirmed.
    const QChar c = enter ? QChar(13) : typed.at(0);
    const bool allowed = typed.size() == 1 && (c == QChar(8) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
    return !allowed;
}

void MainWindow::clearHeaderLine(int h)
{
    for (int n : headerLine(h).cells)
        gridCell(n)->setText(QStringLiteral("0"));
}

void MainWindow::focusFirstColumnHeader()
{
    focusAndSelect(header(11));
}

void MainWindow::recolourGrid()
{
    std::array<int, gridCellCount> values{};
    for (int n = 1; n <= gridCellCount; ++n) {
        if (gridCell(n)->text().isEmpty())
            gridCell(n)->setText(QStringLiteral("0"));
    }
    for (int n = 1; n <= gridCellCount; ++n)
        values[size_t(n - 1)] = readCellNumber(gridCell(n)->text());
    const auto counts = presenceCounts(values);
    for (int n = 1; n <= gridCellCount; ++n)
        setBackground(gridCell(n), background(scaleLabel(scaleSlot(counts[size_t(n - 1)]) + 1)));
}

void MainWindow::toggleScaleColour(int slot)
{
    ClickLabel *label = scaleLabel(slot);
    const ColorWord on = scaleColours[size_t(slot - 1)];
    const ColorWord now = background(label);
    if (now != on && now != 0)
        return;
    setBackground(label, now == on ? 0 : on);
    guarded([this] { recolourGrid(); });
}

} // namespace quintavio
