#include "search/Isotopes.h"

#include "search/CellSearch.h"

namespace quintavio {

std::array<std::optional<int>, 50> findIsotopes(const QStringList &cellTexts)
{
    static_assert(drawCellCount == 50);
    Q_ASSERT(cellTexts.size() == drawCellCount);

    std::array<std::optional<int>, 50> result;
    for (int position = 1; position <= positionCount; ++position) {
        for (int i = 1; i < wheelCount; ++i) {
            for (int j = i + 1; j <= wheelCount; ++j) {
                const int a = cellIndex(i, position);
                const int b = cellIndex(j, position);
                if (cellTexts[a] == cellTexts[b]) {
                    result[a] = position;
                    result[b] = position;
                }
            }
        }
    }
    return result;
}

} // namespace quintavio
