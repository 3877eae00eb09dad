// The search page: the highlighter boxes and the search keys "Figura", "Cadenza" and
// "Isotopie".

#include "app/SearchPage.h"

#include "app/ControlNames.h"
#include "app/DrawTable.h"
#include "app/ErrorBox.h"
#include "app/WidgetBuilding.h"
#include "common/Colours.h"
#include "search/CellSearch.h"
#include "search/Isotopes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quintavio {

using namespace build;

namespace {

// The highlighter boxes in box order: five rows of 1, 2, 3, 4 and 10 boxes.
struct BoxRow
{
    int top;
    ColorWord color;
    int count;
};
constexpr std::array<BoxRow, 5> kBoxRows{{
    {24, 33023, 1},
    {48, 32768, 2},
    {72, 4315373, 3},
    {96, 12615935, 4},
    {120, 14076201, 10},
}};

// The search keys, left to right; the first two have a counter beside them.
struct SearchKeyRow
{
    const char *name;
    int left;
    const char *caption;
    const char *counterName;
    int counterLeft;
    const char *counterText;
};
constexpr std::array<SearchKeyRow, 3> kSearchKeys{{
    {control::figureKey, 22, "Figura", control::figureLabel, 103, "1"},
    {control::cadenceKey, 134, "Cadenza", control::cadenceLabel, 215, "0"},
    {control::isotopesKey, 254, "Isotopie", nullptr, 0, nullptr},
}};

QFrame *bevel(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *frame = place<QFrame>(parent, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

} // namespace

SearchPage::SearchPage(DrawTable &drawTable, QWidget *parent)
    : QWidget(parent)
    , m_drawTable(drawTable)
{
    buildHighlighters();
    buildSearchKeys();
    connect(&m_drawTable, &DrawTable::cellTextChanged, this, &SearchPage::recolourCell);
}

void SearchPage::buildHighlighters()
{
    auto *group = place<QGroupBox>(this, QLatin1String(control::highlighterGroup), 64, 12, 257, 157);
    group->setTitle(QStringLiteral(" Evidenziatori in Quadro Estrazionale "));
    group->setFont(pixelFont(13));
    size_t i = 0;
    for (const BoxRow &row : kBoxRows) {
        for (int j = 0; j < row.count; ++j) {
            auto *box = place<QLineEdit>(group, control::highlighter(int(i) + 1), 8 + 24 * j, row.top, 23, 23);
            box->setFont(pixelFont(12, true, QStringLiteral("Arial")));
            setBackground(box, row.color);
            setTextColor(box, 0);
            box->setTextMargins(0, 0, 0, 0);
            if (i > 0)
                setTabOrder(m_highlighters[i - 1], box);
            m_highlighters[i++] = box;
        }
    }
    auto *note = place<QLabel>(group, QLatin1String(control::highlighterNote), 96, 22, 153, 97);
    note->setText(QStringLiteral("In queste caselle possono essere inseriti numeri e previsioni frutto di "
                                 "studio ed effettuare la verifica nel quadro estrazionale"));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setWordWrap(true);
}

void SearchPage::buildSearchKeys()
{
    auto *group = place<QGroupBox>(this, QLatin1String(control::searchKeyGroup), 8, 184, 361, 89);
    group->setTitle(QStringLiteral(" Tasti Ricerche basilasi su Quadro Estrazionale "));
    group->setFont(pixelFont(13));
    for (int i = 1; i <= 3; ++i)
        bevel(group, control::searchKeyFrame(i), 16 + 112 * (i - 1), 32, 105, 41);
    std::array<QPushButton *, kSearchKeys.size()> keys{};
    for (size_t k = 0; k < kSearchKeys.size(); ++k) {
        const SearchKeyRow &row = kSearchKeys[k];
        keys[k] = place<QPushButton>(group, QLatin1String(row.name), row.left, 40, 75, 25);
        keys[k]->setText(QLatin1String(row.caption));
        keys[k]->setCursor(Qt::PointingHandCursor);
        if (row.counterName) {
            auto *counter = place<QLabel>(group, QLatin1String(row.counterName), row.counterLeft, 40, 10, 24);
            counter->setText(QLatin1String(row.counterText));
            counter->setFont(pixelFont(19));
            (k == 0 ? m_figureLabel : m_cadenceLabel) = counter;
        }
    }
    setHint(keys[2], QStringLiteral("Visualizza isotopi in quadro estrazionale"));
    connect(keys[0], &QPushButton::clicked, this, &SearchPage::searchFigure);
    connect(keys[1], &QPushButton::clicked, this, &SearchPage::searchCadence);
    connect(keys[2], &QPushButton::clicked, this, &SearchPage::showIsotopes);
    setTabOrder(m_highlighters.back(), keys[0]);
    setTabOrder(keys[0], keys[1]);
    setTabOrder(keys[1], keys[2]);
}

void SearchPage::recolourCell(int n)
{
    // Silver, then the colour of the last box, in box order, whose text is the cell's.
    // An empty cell of a wheel not drawn holds no number and matches no empty box.
    const QString text = m_drawTable.cellText(n);
    ColorWord color = colour::silver;
    const bool noNumber = text.isEmpty() && m_drawTable.wheelsNotDrawn().test(size_t((n - 1) / numbersPerWheel));
    for (const QLineEdit *box : m_highlighters) {
        if (!noNumber && box->text() == text)
            color = background(box);
    }
    m_drawTable.setCellColour(n, color);
}

void SearchPage::countedSearch(SearchCounter &counter, QLabel *label, bool figure)
{
    guarded([&] {
        m_drawTable.paintCellsSilver();
        const int searched = counter.beginClick();
        label->setText(counter.caption());
        const QStringList texts = m_drawTable.cellTexts();
        const WheelsNotDrawn notDrawn = m_drawTable.wheelsNotDrawn();
        const CellSearchResult result = figure ? quintavio::searchFigure(texts, searched, notDrawn)
                                               : quintavio::searchCadence(texts, searched, notDrawn);
        // The cells before a cell that cannot be read keep their result; it and the
        // ones after stay silver, and the counter stays on the value searched.
        for (int i : result.matches)
            m_drawTable.setCellColour(i + 1, figure ? colour::figure : colour::cadence);
        result.throwIfFailed();
        counter.completeClick();
    });
}

void SearchPage::searchFigure()
{
    countedSearch(m_figureCounter, m_figureLabel, true);
}

void SearchPage::searchCadence()
{
    countedSearch(m_cadenceCounter, m_cadenceLabel, false);
}

void SearchPage::showIsotopes()
{
    m_drawTable.paintCellsSilver();
    const auto isotopes = findIsotopes(m_drawTable.cellTexts(), m_drawTable.wheelsNotDrawn());
    for (size_t i = 0; i < isotopes.size(); ++i) {
        if (isotopes[i])
            m_drawTable.setCellColour(int(i) + 1, colour::positions[size_t(*isotopes[i] - 1)]);
    }
}

} // namespace quintavio
