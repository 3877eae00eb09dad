#include "grid/HeaderConfirmation.h"

#include "common/Wheels.h"
#include "search/CellNumber.h"

namespace quintavio {

std::optional<std::array<int, 10>> confirmHeader(QStringView ownText,
                                                 const std::array<QString, 10> &partnerTexts,
                                                 GridMode mode)
{
    if (ownText.isEmpty())
        return std::nullopt;

    std::array<int, 10> values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (partnerTexts[k].isEmpty())
            continue;
        // The partner is read before the own header, which is read again for each cell,
        // so a bad text is reported in the order a user scans the line.
        const int partner = readCellNumber(partnerTexts[k]);
        const int own = readCellNumber(ownText);
        if (mode == GridMode::Sum) {
            const qint64 sum = qint64(partner) + own;
            values[k] = int(sum > highestNumber ? sum - highestNumber : sum);
        } else {
            const qint64 difference = qint64(partner) - own;
            values[k] = int(difference < 1 ? difference + highestNumber : difference);
        }
    }
    if (ownText == u"0")
        values.fill(0);
    return values;
}

} // namespace quintavio
