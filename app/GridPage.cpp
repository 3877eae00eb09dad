// The calculation grid page: its controls, header confirmations, clearing a line, the
// mode buttons and the presence scale.

#include "app/ClickLabel.h"
#include "app/WidgetColours.h"
#include "app/ErrorBox.h"
#include "app/GridPage.h"
#include "app/WidgetBuilding.h"
#include "app/ControlNames.h"
#include "grid/GridGeometry.h"
#include "grid/HeaderConfirmation.h"
#include "grid/PresenceScale.h"
#include "search/CellNumber.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

namespace quintavio {

using namespace build;

namespace {

// The captions of the presence scale, top to bottom; each label is painted in its
// scaleColours entry, the colour that its click switches off and on.
constexpr std::array<const char *, scaleSlotCount> kScaleCaptions{"1 Presenze", "2 Presenze", "3 Presenze",
                                                                 "4 Presenze", "5 Presenze", "> Presenze"};


// The focus goes to a header as by the keyboard, with its text selected, so that the
// digits typed next replace it.
void focusAndSelect(QLineEdit *header)
{
    header->setFocus(Qt::TabFocusReason);
    header->selectAll();
}

} // namespace

void GridPage::confirmHeaderLine(int h)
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

bool GridPage::handleHeaderKey(int h, QKeyEvent *event)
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

void GridPage::clearHeaderLine(int h)
{
    for (int n : headerLine(h).cells)
        gridCell(n)->setText(QStringLiteral("0"));
}

void GridPage::focusFirstColumnHeader()
{
    focusAndSelect(header(11));
}

void GridPage::recolourGrid()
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

void GridPage::toggleScaleColour(int slot)
{
    ClickLabel *label = scaleLabel(slot);
    const ColorWord on = scaleColours[size_t(slot - 1)];
    const ColorWord now = background(label);
    if (now != on && now != 0)
        return;
    setBackground(label, now == on ? 0 : on);
    guarded([this] { recolourGrid(); });
}

GridPage::GridPage(QWidget *parent)
    : QWidget(parent)
{
    for (const auto &[name, left, top, width, height] :
         {std::tuple{control::verticalBar, 32, 0, 9, 281}, std::tuple{control::horizontalBar, 0, 26, 289, 9}}) {
        auto *shape = place<QFrame>(this, QLatin1String(name), left, top, width, height);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setLineWidth(1);
        paintBackground(shape, colour::shape);
        setTextColor(shape, 0); // the outline
    }
    for (int h = 1; h <= 20; ++h) {
        const bool column = h > 10;
        const int i = column ? h - 10 : h;
        auto *header = place<QLineEdit>(this, control::gridHeader(h), column ? 48 + 24 * (i - 1) : 8,
                                        column ? 0 : 38 + 24 * (i - 1), 20, 24);
        header->setText(QStringLiteral("0"));
        header->setMaxLength(2);
        header->setTextMargins(0, 0, 0, 0);
        setBackground(header, toColorWord(QPalette().color(QPalette::ToolTipBase)));
        setHint(header, column ? QStringLiteral("Doppio Click azzera Colonna") : QStringLiteral("Doppio Click azzera Riga"));
        header->installEventFilter(this);
        m_headers[size_t(h - 1)] = header;
    }
    for (int n = 1; n <= 100; ++n) {
        const int r = (n - 1) / 10 + 1;
        const int c = (n - 1) % 10 + 1;
        auto *cell = place<QLabel>(this, control::gridCell(n), 48 + 24 * (c - 1),
                                   38 + 24 * (r - 1), 20, 20);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setFont(pixelFont(13, true));
        paintBackground(cell, colour::window);
        setTextColor(cell, 0);
        // Its hint is kept but never shown: hints are off for the grid cells.
        cell->setProperty("hint", QStringLiteral("Doppio Click per Azzerare"));
        m_gridCells[size_t(n - 1)] = cell;
    }
    auto *group3 = place<QGroupBox>(this, QLatin1String(control::scaleGroup), 296, 48, 89, 169);
    group3->setTitle(QStringLiteral("Scala Presenze"));
    group3->setFont(pixelFont(11));
    for (size_t s = 0; s < kScaleCaptions.size(); ++s) {
        auto *label = place<ClickLabel>(group3, control::scaleLabel(int(s) + 1), 10, 24 + 24 * int(s), 67, 16);
        label->setText(QLatin1String(kScaleCaptions[s]));
        label->setFont(pixelFont(13));
        paintBackground(label, scaleColours[s]);
        label->setCursor(Qt::PointingHandCursor);
        setHint(label, QStringLiteral("Click per Togliere Colore"));
        m_scaleLabels[s] = label;
        connect(label, &ClickLabel::clicked, this, [this, s] { toggleScaleColour(int(s) + 1); });
    }
    m_sumMode = place<QRadioButton>(this, QLatin1String(control::sumMode), 296, 224, 81, 17);
    m_sumMode->setText(QStringLiteral("in Somma"));
    m_sumMode->setChecked(true);
    m_differenceMode = place<QRadioButton>(this, QLatin1String(control::differenceMode), 296, 248, 97, 17);
    m_differenceMode->setText(QStringLiteral("in Differenza"));
    auto *button1 = place<QPushButton>(this, QLatin1String(control::recolourKey), 296, 270, 89, 17);
    button1->setText(QStringLiteral("Evidenzia"));
    button1->setFont(pixelFont(13, false, QStringLiteral("Comic Sans MS")));
    button1->setCursor(Qt::PointingHandCursor);
    button1->hide();
    connect(button1, &QPushButton::clicked, this, &GridPage::recolourGrid);
    connect(m_sumMode, &QRadioButton::clicked, this, &GridPage::focusFirstColumnHeader);
    connect(m_differenceMode, &QRadioButton::clicked, this, &GridPage::focusFirstColumnHeader);

    // Tab order on the page: the mode buttons, the column headers, the row headers.
    setTabOrder(m_sumMode, m_differenceMode);
    QWidget *previous = m_differenceMode;
    for (int h : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        setTabOrder(previous, header(h));
        previous = header(h);
    }
}

bool GridPage::eventFilter(QObject *watched, QEvent *event)
{
    // A header reached by the mouse has its text selected once the button is released,
    // as one reached by Enter or Tab, unless the press dragged a selection of its own; a
    // click in the header that already has the focus places the cursor.
    if (event->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            m_headerReachedByMouse = qobject_cast<QLineEdit *>(watched);
    } else if (event->type() == QEvent::FocusOut && watched == m_headerReachedByMouse) {
        m_headerReachedByMouse = nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_headerReachedByMouse) {
        if (!m_headerReachedByMouse->hasSelectedText())
            m_headerReachedByMouse->selectAll();
        m_headerReachedByMouse = nullptr;
    }
    // The twenty grid headers share one key-press and one double-click routine.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto found = std::find(m_headers.begin(), m_headers.end(), watched);
        if (found != m_headers.end()) {
            const int h = int(found - m_headers.begin()) + 1;
            if (event->type() == QEvent::KeyPress)
                return handleHeaderKey(h, static_cast<QKeyEvent *>(event));
            clearHeaderLine(h);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quintavio
