#include "search/CellSearch.h"

#include "search/CellNumber.h"

namespace quintavio {

namespace {

CellSearchResult searchCells(const QStringList &cellTexts, int wanted, WheelsNotDrawn notDrawn,
                             int (*ruleOf)(QStringView))
{
    CellSearchResult result;
    for (qsizetype i = 0; i < cellTexts.size(); ++i) {
        if (i < drawCellCount && notDrawn.test(size_t(i / numbersPerWheel)))
            continue;
        try {
            if (ruleOf(cellTexts[i]) == wanted)
                result.matches.append(int(i));
        } catch (const ConversionError &error) {
            result.failure.emplace(CellSearchResult::Failure{int(i), error});
            break;
        }
    }
    return result;
}

} // namespace

void CellSearchResult::throwIfFailed() const
{
    if (failure)
        throw failure->error;
}

CellSearchResult searchFigure(const QStringList &cellTexts, int figure, WheelsNotDrawn notDrawn)
{
    return searchCells(cellTexts, figure, notDrawn, &figureOf);
}

CellSearchResult searchCadence(const QStringList &cellTexts, int cadence, WheelsNotDrawn notDrawn)
{
    return searchCells(cellTexts, cadence, notDrawn, &cadenceOf);
}

} // namespace quintavio
