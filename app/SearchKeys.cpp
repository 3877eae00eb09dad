// The search keys of the draw table: "Figura", "Cadenza" and "Isotopie".

#include "app/Colors.h"
#include "app/DBEdit.h"
#include "app/ErrorBox.h"
#include "app/Quintavioarc1.h"
#include "search/CellSearch.h"
#include "search/Colours.h"
#include "search/Isotopes.h"

#include <QLabel>

namespace quintavio {

void TQuintavioarc::countedSearch(SearchCounter &counter, QLabel *label, bool figure)
{
    guarded([&] {
        setCellsSilver();
        const int searched = counter.beginClick();
        label->setText(counter.caption());
        const CellSearchResult result =
            figure ? searchFigure(cellTexts(), searched) : searchCadence(cellTexts(), searched);
        // The cells before a cell that cannot be read keep their result; it and the
        // ones after stay silver, and the counter stays on the value searched.
        for (int i : result.matches)
            setBackground(cell(i + 1), figure ? colour::figure : colour::cadence);
        result.throwIfFailed();
        counter.completeClick();
    });
}

void TQuintavioarc::Button30Click()
{
    countedSearch(m_figure, m_figLabel, true);
}

void TQuintavioarc::Button31Click()
{
    countedSearch(m_cadence, m_cadLabel, false);
}

void TQuintavioarc::Button32Click()
{
    setCellsSilver();
    const auto isotopes = findIsotopes(cellTexts());
    for (size_t i = 0; i < isotopes.size(); ++i) {
        if (isotopes[i])
            setBackground(cell(int(i) + 1), colour::positions[size_t(*isotopes[i] - 1)]);
    }
}

} // namespace quintavio
