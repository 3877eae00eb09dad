#include "stats/MethodCheck.h"

#include "stats/WinChance.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

namespace quintavio::stats {

namespace {

// The rank of each draw within its month, from 1.
std::vector<int> monthRanks(const History &history)
{
    std::vector<int> ranks(history.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
        const QDate &d = history[i].date;
        const bool sameMonth = i > 0 && history[i - 1].date.year() == d.year() && history[i - 1].date.month() == d.month();
        ranks[i] = sameMonth ? ranks[i - 1] + 1 : 1;
    }
    return ranks;
}

bool allDrawn(const Draw &draw, unsigned wheels)
{
    for (int w = 0; w < wheelsWithNational; ++w) {
        if (((wheels >> w) & 1u) && !draw.wheels[std::size_t(w)].drawn)
            return false;
    }
    return true;
}

} // namespace

MethodCheck MethodCheck::run(const History &history, const Method &method, const Period &period,
                             long long nameValue, bool keepCases)
{
    MethodCheck check;
    check.colpi.resize(std::size_t(method.colpi));
    for (int i = 0; i < method.colpi; ++i)
        check.colpi[std::size_t(i)].colpo = i + 1;

    // For each count of distinct numbers and of wheels drawn at a colpo: log (1 - P)^W,
    // the chance to survive that colpo in log form, and 1 - (1 - P)^W, the chance to win
    // at it, computed without losing a small P.
    std::array<std::array<double, wheelsWithNational + 1>, Method::kMostNumbers + 1> logMissing{};
    std::array<std::array<double, wheelsWithNational + 1>, Method::kMostNumbers + 1> winning{};
    for (int k = 0; k <= Method::kMostNumbers; ++k) {
        const double logMiss = std::log1p(-sorteWinChance(k, method.sorte));
        for (int w = 0; w <= wheelsWithNational; ++w) {
            logMissing[std::size_t(k)][std::size_t(w)] = w * logMiss;
            winning[std::size_t(k)][std::size_t(w)] = -std::expm1(w * logMiss);
        }
    }
    const std::vector<int> ranks = method.monthDraw > 0 ? monthRanks(history) : std::vector<int>();
    const unsigned needs = method.caseNeeds();
    std::map<int, DecadeFigures> decades;
    std::vector<double> colpoExpected(std::size_t(method.colpi));
    const int count = int(history.size());
    int windowEnd = -1; // the last colpo's draw of the cases so far (past the history for open ones)

    for (int d = 0; d < count; ++d) {
        const Draw &draw = history[std::size_t(d)];
        if (!period.holds(draw.date) || !allDrawn(draw, needs))
            continue;
        if (method.monthDraw > 0 && ranks[std::size_t(d)] != method.monthDraw)
            continue;
        if (!method.condition.empty() && !method.condition.holds(draw, nameValue))
            continue;

        MethodCase c;
        c.draw = d;
        c.date = draw.date;
        std::bitset<highestNumber + 1> played;
        for (const MethodExpression &e : method.numbers)
            played.set(std::size_t(fuori90(e.evaluate(draw, nameValue))));
        for (int n = 1; n <= highestNumber; ++n) {
            if (played.test(std::size_t(n)))
                c.numbers.push_back(n);
        }
        const auto &logMissingAt = logMissing[c.numbers.size()];
        const auto &winningAt = winning[c.numbers.size()];

        double logSurviving = 0; // log of the chance of no win so far
        int last = d;
        for (int j = d + 1; j < count && c.colpiHeld < method.colpi; ++j) {
            const Draw &later = history[std::size_t(j)];
            int drawnWheels = 0;
            bool hit = false;
            for (int w : method.wheels) {
                const WheelDraw &own = later.wheels[std::size_t(w)];
                if (!own.drawn)
                    continue;
                ++drawnWheels;
                if (c.status == CaseStatus::Won && c.colpo != c.colpiHeld + 1)
                    continue;
                int held = 0;
                for (std::uint8_t n : own.numbers)
                    held += played.test(n);
                if (held < method.sorte)
                    continue;
                if (!hit && c.status != CaseStatus::Won) {
                    c.status = CaseStatus::Won;
                    c.colpo = c.colpiHeld + 1;
                    c.hitDate = later.dateOf(w);
                }
                hit = true;
                c.hitWheels.push_back(w);
                c.hitDate = std::min(c.hitDate, later.dateOf(w));
            }
            if (drawnWheels == 0)
                continue;
            ++c.colpiHeld;
            last = j;
            colpoExpected[std::size_t(c.colpiHeld - 1)] = std::exp(logSurviving) * winningAt[std::size_t(drawnWheels)];
            logSurviving += logMissingAt[std::size_t(drawnWheels)];
        }
        c.closed = c.colpiHeld == method.colpi;
        if (!c.closed)
            last = count;
        // Colpi shared with an earlier case: this case is drawn before that one's last colpo.
        c.overlaps = d < windowEnd;
        windowEnd = std::max(windowEnd, last);
        check.overlapping += c.overlaps;

        if (c.closed) {
            c.chance = -std::expm1(logSurviving);
            ++check.closedCases;
            check.expected += c.chance;
            check.variance += c.chance * (1 - c.chance);
            for (int i = 0; i < method.colpi; ++i)
                check.colpi[std::size_t(i)].expected += colpoExpected[std::size_t(i)];
            DecadeFigures &decade = decades[draw.date.year() / 10 * 10];
            decade.decade = draw.date.year() / 10 * 10;
            ++decade.cases;
            decade.expected += c.chance;
            decade.variance += c.chance * (1 - c.chance);
            if (c.status == CaseStatus::Won) {
                ++check.wins;
                ++check.colpi[std::size_t(c.colpo - 1)].wins;
                ++decade.wins;
            }
        } else {
            ++check.openCases;
            if (c.status == CaseStatus::Won)
                ++check.openWon;
            else
                c.status = CaseStatus::Open;
        }
        if (keepCases)
            check.cases.push_back(std::move(c));
    }
    for (const auto &[decade, figures] : decades)
        check.decades.push_back(figures);
    return check;
}

} // namespace quintavio::stats
