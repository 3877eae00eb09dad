#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace quintavio::stats {

// What the Lotto paid for a draw of a given date: the multiplier of each sorte (estratto
// to cinquina, in cents per euro staked on one wheel) and the withholding taken off the
// gross win, in hundredths of a percent (600 = 6 %). One row for each period in which
// both stayed the same; the sources and their dates are in README.md.
struct PrizeRates
{
    QDate from;   // the first draw date the row covers
    QDate until;  // the last one; invalid while the row is in force
    std::array<long long, 5> multiplierCents{};
    int withholdingBasisPoints = 0;

    bool covers(const QDate &drawDate) const
    {
        return drawDate.isValid() && drawDate >= from && (!until.isValid() || drawDate <= until);
    }
    long long multiplier(int sorte) const { return sorte >= 1 && sorte <= 5 ? multiplierCents[std::size_t(sorte - 1)] : 0; }
};

// Every row, earliest first, without gaps.
const std::vector<PrizeRates> &prizeTable();

// The row in force for a draw of this date, or nullptr when the table does not reach it.
const PrizeRates *prizeRatesOn(const QDate &drawDate);

// The row in force for a draw of this date. Throws InputError naming the date and the
// dates the table covers when it does not reach it.
const PrizeRates &prizeRatesFor(const QDate &drawDate);

// The gross win in cents for a stake in cents on one sorte:
//   stake x multiplier x combinations out / (C(numbers played, sorte) x wheels played),
// rounded to the nearest cent (a half cent up). Tutte is ten wheels played, so its prize
// is the single wheel's divided by ten. Stakes up to 10,000 EUR.
long long grossWinCents(const PrizeRates &rates, int sorte, long long stakeCents, int numbersPlayed,
                        int wheelsPlayed, long long combinationsOut);

// The withholding on a gross win, rounded to the nearest cent (a half cent up); the net
// win is the gross less it.
long long withholdingCents(const PrizeRates &rates, long long grossCents);

} // namespace quintavio::stats
