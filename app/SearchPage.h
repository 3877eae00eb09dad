#pragma once

#include "search/SearchCounter.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace quintavio {

class DrawTable;

// The "Ricerche e Verifiche" page: the twenty highlighter boxes, whose numbers colour the
// draw-table cells that show them, and the search keys "Figura", "Cadenza" and
// "Isotopie", which colour the cells they find, with the counters of the first two.
// It paints the draw table it is given: every change of a cell's text recolours that
// cell from the boxes.
class SearchPage : public QWidget
{
    Q_OBJECT

public:
    explicit SearchPage(DrawTable &drawTable, QWidget *parent = nullptr);

    QLineEdit *highlighter(int i) const { return m_highlighters.at(size_t(i - 1)); } // 1..20, box order

private Q_SLOTS:
    void recolourCell(int n);
    void searchFigure();
    void searchCadence();
    void showIsotopes();

private:
    void buildHighlighters();
    void buildSearchKeys();
    void countedSearch(SearchCounter &counter, QLabel *label, bool figure);

    DrawTable &m_drawTable;
    std::array<QLineEdit *, 20> m_highlighters{};
    QLabel *m_figureLabel = nullptr;
    QLabel *m_cadenceLabel = nullptr;
    SearchCounter m_figureCounter = SearchCounter::figure();
    SearchCounter m_cadenceCounter = SearchCounter::cadence();
};

} // namespace quintavio
