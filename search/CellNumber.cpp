#include "search/CellNumber.h"

#include "search/ConversionError.h"

#include <cstdint>
#include <limits>

namespace quintavio {

namespace {

bool isDecimalDigit(QChar c)
{
    // Only the ASCII digits: other scripts' digits are not numbers to the reading.
    return c >= u'0' && c <= u'9';
}

} // namespace

int readCellNumber(QStringView text)
{
    if (text.size() == 1) {
        if (!isDecimalDigit(text.front()))
            throw ConversionError(text);
        return text.front().unicode() - u'0';
    }
    if (text.isEmpty())
        throw ConversionError(text);

    qsizetype i = 0;
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        ++i;
    }
    if (i == text.size())
        throw ConversionError(text);

    // The magnitude may reach 2^31 for a negative number; anything beyond fails. The
    // whole text is still checked for digits so that the cut-off is only about range.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isDecimalDigit(c))
            throw ConversionError(text);
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c.unicode() - u'0');
            tooLarge = magnitude > limit;
        }
    }
    if (tooLarge || (!negative && magnitude == limit))
        throw ConversionError(text);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int figureOf(QStringView cellText)
{
    if (cellText.size() != 2)
        return readCellNumber(cellText);
    const int first = readCellNumber(cellText.first(1));
    const int second = readCellNumber(cellText.sliced(1, 1));
    const int sum = first + second;
    return sum > 9 ? sum - 9 : sum;
}

int cadenceOf(QStringView cellText)
{
    if (cellText.size() != 2)
        return readCellNumber(cellText);
    return readCellNumber(cellText.sliced(1, 1));
}

} // namespace quintavio
