#include "diary/DiaryFollowing.h"

#include "stats/PrizeTable.h"

#include <QStringList>

#include <algorithm>

namespace quintavio {

namespace {

constexpr std::uint64_t kLedgerSeed = 20051;

} // namespace

std::vector<int> diaryWheels(const std::vector<DiaryEntry> &entries)
{
    std::vector<int> wheels;
    for (const DiaryEntry &entry : entries) {
        const std::vector<int> played = stats::playedWheels(entry.wheels);
        wheels.insert(wheels.end(), played.begin(), played.end());
    }
    std::sort(wheels.begin(), wheels.end());
    wheels.erase(std::unique(wheels.begin(), wheels.end()), wheels.end());
    return wheels;
}

std::vector<DiarySorteLine> followDiary(const stats::History &draws, const std::vector<DiaryEntry> &entries)
{
    std::vector<DiarySorteLine> lines;
    for (const DiaryEntry &entry : entries) {
        const stats::Forecast forecast{entry.numbers, entry.wheels, entry.after, entry.colpi};
        const stats::ForecastOutcome outcome = stats::checkForecast(draws, forecast, false);
        for (const auto &[sorte, stake] : entry.stakes) {
            if (sorte < 1 || sorte > int(outcome.sorti.size()))
                continue;
            const stats::SorteOutcome &result = outcome.sorti[std::size_t(sorte - 1)];
            DiarySorteLine line{&entry, sorte, result.status, 0, 0, {}, {}, 0, 0, {}};
            line.play = {int(entry.numbers.size()), int(outcome.wheels.size()), sorte, stake,
                         stats::colpiPlayed(result, outcome.checked, false),
                         stats::prizeRatesOn(outcome.firstChecked.isValid() ? outcome.firstChecked : entry.after.addDays(1))};
            if (result.status == stats::SorteStatus::Won) {
                const stats::SorteHit &hit = result.hits.front();
                line.colpo = hit.colpo;
                line.hitDate = hit.date();
                QStringList codes;
                for (const stats::WheelHit &w : hit.wheels)
                    codes << stats::wheelCode(w.wheel);
                line.hitWheels = codes.join(QLatin1Char(' '));
                const stats::PrizeRates &rates = stats::prizeRatesFor(line.hitDate);
                line.gross = stats::grossWinCents(rates, sorte, stake, int(entry.numbers.size()), int(outcome.wheels.size()),
                                                  hit.combinationsOut(sorte));
                line.net = line.gross - stats::withholdingCents(rates, line.gross);
            } else if (result.status == stats::SorteStatus::Open) {
                line.colpiLeft = entry.colpi - outcome.checked;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

DiaryBalance diaryBalance(const std::vector<DiarySorteLine> &lines, int rounds)
{
    DiaryBalance balance;
    std::vector<stats::DiaryPlay> plays;
    for (const DiarySorteLine &l : lines) {
        balance.staked += l.play.stakeCents * l.play.colpiPlayed;
        balance.gross += l.gross;
        balance.net += l.net;
        balance.fairMean += stats::fairMeanWinCents(l.play);
        plays.push_back(l.play);
    }
    balance.chance = stats::chanceOfWinningAtLeast(plays, balance.gross, rounds, kLedgerSeed);
    return balance;
}

} // namespace quintavio
