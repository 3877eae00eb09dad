#include "app/DrawTable.h"

#include "app/ControlNames.h"
#include "app/DrawCell.h"
#include "app/WidgetBuilding.h"
#include "archive/Archive.h"
#include "archive/TableNames.h"
#include "common/Wheels.h"

#include <QLabel>

namespace quintavio {

using namespace build;

DrawTable::DrawTable(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QLatin1String(control::drawTable));
    setGeometry(8, 40, 337, 257);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    paintBackground(this, colour::panel);
    // The cells' font, which they take from the table as they are made: set on each cell
    // afterwards it would lay out every cell's text a second time.
    setFont(pixelFont(13, true));

    // The wheel captions, then the cells wheel by wheel: creation order is stacking order.
    for (int k = 1; k <= wheelCount; ++k) {
        const int top = 8 + 24 * (k - 1);
        auto *label = place<QLabel>(this, control::wheelCaption(k), 8, top, 120, 23);
        label->setText(QLatin1String(tenWheels[size_t(k - 1)].caption));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(pixelFont(19, true));
        paintBackground(label, colour::gray);
        setTextColor(label, colour::yellow);
    }
    for (int k = 1; k <= wheelCount; ++k) {
        for (int p = 1; p <= numbersPerWheel; ++p) {
            const int n = drawCellIndex(k, p) + 1;
            auto *cell = new DrawCell(n, this);
            cell->setGeometry(136 + 40 * (p - 1), 8 + 24 * (k - 1), 33, 24);
            setBackground(cell, colour::silver);
            m_cells[size_t(n - 1)] = cell;
            connect(cell, &QLineEdit::textChanged, this, [this, n] { Q_EMIT cellTextChanged(n); });
            if (n > 1)
                setTabOrder(m_cells[size_t(n - 2)], cell);
        }
    }
}

void DrawTable::bindArchive(Archive &archive)
{
    for (int k = 1; k <= wheelCount; ++k) {
        for (int p = 1; p <= numbersPerWheel; ++p)
            cell(drawCellIndex(k, p) + 1)->bind(&archive.cursor(k), QLatin1String(numberColumns[size_t(p - 1)]));
    }
}

QString DrawTable::cellText(int n) const
{
    return cell(n)->text();
}

QStringList DrawTable::cellTexts() const
{
    QStringList texts;
    for (const DrawCell *c : m_cells)
        texts << c->text();
    return texts;
}

WheelsNotDrawn DrawTable::wheelsNotDrawn() const
{
    WheelsNotDrawn notDrawn;
    for (int k = 1; k <= wheelCount; ++k) {
        const WheelCursor *cursor = cell(drawCellIndex(k, 1) + 1)->cursor();
        notDrawn.set(size_t(k - 1), cursor && cursor->isWheelNotDrawn());
    }
    return notDrawn;
}

void DrawTable::setCellColour(int n, ColorWord colour)
{
    setBackground(cell(n), colour);
}

void DrawTable::paintCellsSilver()
{
    for (DrawCell *c : m_cells)
        setBackground(c, colour::silver);
}

void DrawTable::setCellsReadOnly(bool readOnly)
{
    for (DrawCell *c : m_cells)
        c->setReadOnly(readOnly);
}

} // namespace quintavio
