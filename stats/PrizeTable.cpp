#include "stats/PrizeTable.h"

#include "common/InputError.h"
#include "stats/Combination.h"

namespace quintavio::stats {

namespace {

// Estratto 11.23, ambo 250, terno 4,500, quaterna 120,000, cinquina 6,000,000 times the
// stake on one wheel.
constexpr std::array<long long, 5> kMultipliers{1123, 25000, 450000, 12000000, 600000000};

} // namespace

const std::vector<PrizeRates> &prizeTable()
{
    // The single 6 % withholding replaced the earlier ones from the budget law for 2005;
    // it became 8 % for the draws from 1 October 2017.
    static const std::vector<PrizeRates> table{
        {QDate(2005, 1, 1), QDate(2017, 9, 30), kMultipliers, 600},
        {QDate(2017, 10, 1), QDate(), kMultipliers, 800},
    };
    return table;
}

const PrizeRates *prizeRatesOn(const QDate &drawDate)
{
    for (const PrizeRates &rates : prizeTable()) {
        if (rates.covers(drawDate))
            return &rates;
    }
    return nullptr;
}

const PrizeRates &prizeRatesFor(const QDate &drawDate)
{
    if (const PrizeRates *rates = prizeRatesOn(drawDate))
        return *rates;
    throw InputError(QStringLiteral("no prizes known for a draw of %1: the prize table covers draws from %2 on")
                         .arg(drawDate.isValid() ? drawDate.toString(Qt::ISODate) : QStringLiteral("(no date)"),
                              prizeTable().front().from.toString(Qt::ISODate)));
}

long long grossWinCents(const PrizeRates &rates, int sorte, long long stakeCents, int numbersPlayed,
                        int wheelsPlayed, long long combinationsOut)
{
    const long long played = binomial(numbersPlayed, sorte);
    if (played <= 0 || wheelsPlayed <= 0 || stakeCents <= 0 || combinationsOut <= 0)
        return 0;
    // stake (cents) x multiplier (cents per euro) / 100 gives cents. A wheel gives at most
    // C(5, sorte) <= 10 combinations, so the product stays below 1e6 x 6e8 x 110 < 2^63
    // for a stake up to 10,000 EUR on eleven wheels.
    const long long numerator = stakeCents * rates.multiplier(sorte) * combinationsOut;
    const long long denominator = 100 * played * wheelsPlayed;
    return (2 * numerator + denominator) / (2 * denominator);
}

long long withholdingCents(const PrizeRates &rates, long long grossCents)
{
    if (grossCents <= 0)
        return 0;
    // gross x basis points / 10,000, half a cent up; below 2^63 for any win above.
    return (2 * grossCents * rates.withholdingBasisPoints + 10000) / 20000;
}

} // namespace quintavio::stats
