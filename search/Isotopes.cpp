#include "search/Isotopes.h"

#include "common/Wheels.h"
#include "search/CellSearch.h"

namespace quintavio {

std::array<std::optional<int>, drawCellCount> findIsotopes(const QStringList &cellTexts, WheelsNotDrawn notDrawn)
{
    static_assert(drawCellCount == 50);
    Q_ASSERT(cellTexts.size() == drawCellCount);

    std::array<std::optional<int>, drawCellCount> result;
    for (int position = 1; position <= numbersPerWheel; ++position) {
        for (int i = 1; i < wheelCount; ++i) {
            if (notDrawn.test(size_t(i - 1)))
                continue;
            for (int j = i + 1; j <= wheelCount; ++j) {
                if (notDrawn.test(size_t(j - 1)))
                    continue;
                const int a = drawCellIndex(i, position);
                const int b = drawCellIndex(j, position);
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
