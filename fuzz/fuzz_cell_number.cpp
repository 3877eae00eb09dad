// The cell number reading on any text (the bytes as UTF-16), checked against a plain
// restatement of the rule: one character is a digit; longer texts are an optional sign and
// digits only, within a signed 32-bit integer. Figure and cadence follow from the reading.
#include "FuzzCheck.h"

#include "search/CellNumber.h"
#include "search/ConversionError.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace quintavio;

namespace {

std::optional<int> expected(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text.size() > 1 && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    long double value = 0; // digits only, so a long double holds far more than enough
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        if (value < 1e12L)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    if (negative)
        value = -value;
    if (value < -2147483648.0L || value > 2147483647.0L)
        return std::nullopt;
    return int(value);
}

std::optional<int> reading(QStringView text, int (*read)(QStringView), QString *failed = nullptr)
{
    try {
        return read(text);
    } catch (const ConversionError &e) {
        // what() is a C string of UTF-8: a text with a NUL in it shows only up to there.
        const QByteArray whole = QStringLiteral("'%1' is not a valid integer value").arg(e.text()).toUtf8();
        const qsizetype nul = whole.indexOf('\0');
        FUZZ_CHECK(QByteArray(e.what()) == (nul < 0 ? whole : whole.first(nul)),
                   "a conversion error without its message");
        if (failed)
            *failed = e.text();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data),
                                            qsizetype(size / 2));
    QString failed;
    const std::optional<int> value = reading(text, readCellNumber, &failed);
    FUZZ_CHECK(value == expected(text), "the reading differs from the rule");
    if (!value)
        FUZZ_CHECK(failed == text, "the error names another text than the one read");

    const std::optional<int> figure = reading(text, figureOf);
    const std::optional<int> cadence = reading(text, cadenceOf);
    if (text.size() == 2) {
        const auto a = expected(QStringView(text).first(1));
        const auto b = expected(QStringView(text).sliced(1));
        std::optional<int> sum;
        if (a && b)
            sum = *a + *b > 9 ? *a + *b - 9 : *a + *b;
        FUZZ_CHECK(figure == sum, "the figure of two characters differs from the rule");
        FUZZ_CHECK(cadence == b, "the cadence of two characters differs from the rule");
    } else {
        FUZZ_CHECK(figure == value && cadence == value, "figure or cadence differs from the reading");
    }
    return 0;
}
