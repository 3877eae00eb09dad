// The search keys of the draw table: "Figura", "Cadenza" and "Isotopie".

#include "app/WidgetColours.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "search/CellSearch.h"
#include "common/Colours.h"
#include "search/Isotopes.h"

#include <QLabel>

namespace quintavio {

void MainWindow::countedSearch(SearchCounter &counter, QLabel *label, bool figure)
{
    guarded([&] {
        setCellsSilver();
        const int searched = counter.beginClick();
        label->setText(counter.caption());
        const CellSearchResult result =
            figure ? quintavio::searchFigure(cellTexts(), searched) : quintavio::searchCadence(cellTexts(), searched);
        // The cells before a cell that cannot be read keep their result; it and the
        // ones after stay silver, and the counter stays on the value searched.
        for (int i : result.matches)
            setBackground(cell(i + 1), figure ? colour::figure : colour::cadence);
        result.throwIfFailed();
        counter.completeClick();
    });
}

void MainWindow::searchFigure()
{
    countedSearch(m_figureCounter, m_figureLabel, true);
}

void MainWindow::searchCadence()
{
    countedSearch(m_cadenceCounter, m_cadenceLabel, false);
}

void MainWindow::showIsotopes()
{
    setCellsSilver();
    const auto isotopes = findIsotopes(cellTexts());
    for (size_t i = 0; i < isotopes.size(); ++i) {
        if (isotopes[i])
            setBackground(cell(int(i) + 1), colour::positions[size_t(*isotopes[i] - 1)]);
    }
}

} // namespace quintavio
