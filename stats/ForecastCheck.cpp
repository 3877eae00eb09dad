#include "stats/ForecastCheck.h"

#include "common/InputError.h"
#include "stats/Combination.h"

#include <algorithm>

namespace quintavio::stats {

QString sorteName(int sorte)
{
    static const char *const names[] = {"estratto", "ambo", "terno", "quaterna", "cinquina"};
    return sorte >= 1 && sorte <= 5 ? QString::fromLatin1(names[sorte - 1]) : QString();
}

void refuseUncheckableForecast(const Forecast &forecast)
{
    if (forecast.numbers.empty())
        throw InputError(QStringLiteral("no numbers to check: give from 1 to 10 numbers"));
    if (forecast.numbers.size() > 10)
        throw InputError(QStringLiteral("%1 numbers given: a forecast has at most 10").arg(forecast.numbers.size()));
    for (std::size_t i = 0; i < forecast.numbers.size(); ++i) {
        const int n = forecast.numbers[i];
        if (n < 1 || n > highestNumber)
            throw InputError(QStringLiteral("the number %1 is not from 1 to 90").arg(n));
        if (std::find(forecast.numbers.begin(), forecast.numbers.begin() + qsizetype(i), n)
            != forecast.numbers.begin() + qsizetype(i))
            throw InputError(QStringLiteral("the number %1 is given twice").arg(n));
    }
    if (forecast.wheels.empty())
        throw InputError(QStringLiteral("no wheel to check on"));
    for (int w : forecast.wheels) {
        if (w < 0 || w > kTutte)
            throw InputError(QStringLiteral("unknown wheel %1").arg(w));
    }
    if (!forecast.after.isValid())
        throw InputError(QStringLiteral("no valid date to start after"));
    if (forecast.draws < 1)
        throw InputError(QStringLiteral("the number of draws to follow must be at least 1"));
}

std::vector<int> playedWheels(const std::vector<int> &wheels)
{
    std::vector<bool> played(wheelsWithNational, false);
    for (int w : wheels) {
        if (w == kTutte)
            std::fill(played.begin(), played.begin() + wheelCount, true);
        else if (w >= 0 && w < wheelsWithNational)
            played[std::size_t(w)] = true;
    }
    std::vector<int> result;
    for (int w = 0; w < wheelsWithNational; ++w) {
        if (played[std::size_t(w)])
            result.push_back(w);
    }
    return result;
}

QDate SorteHit::date() const
{
    QDate earliest;
    for (const WheelHit &hit : wheels) {
        if (!earliest.isValid() || hit.date < earliest)
            earliest = hit.date;
    }
    return earliest;
}

std::vector<int> SorteHit::numbers() const
{
    std::vector<int> all;
    for (const WheelHit &hit : wheels)
        all.insert(all.end(), hit.numbers.begin(), hit.numbers.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

long long SorteHit::combinationsOut(int sorte) const
{
    long long total = 0;
    for (const WheelHit &hit : wheels)
        total += binomial(int(hit.numbers.size()), sorte);
    return total;
}

ForecastOutcome checkForecast(const History &history, const Forecast &forecast, bool all)
{
    ForecastOutcome outcome;
    outcome.wheels = playedWheels(forecast.wheels);
    const int highestSorte = std::min<int>(int(forecast.numbers.size()), numbersPerWheel);
    for (int sorte = 1; sorte <= highestSorte; ++sorte)
        outcome.sorti.push_back({sorte, SorteStatus::Lost, {}});

    std::vector<int> played = forecast.numbers;
    std::sort(played.begin(), played.end());

    // The draws are in date order: start at the first one after the date.
    auto draw = std::upper_bound(history.begin(), history.end(), forecast.after,
                                 [](const QDate &date, const Draw &d) { return date < d.date; });
    for (; draw != history.end() && outcome.checked < forecast.draws; ++draw) {
        bool isColpo = false;
        for (int w : outcome.wheels)
            isColpo = isColpo || draw->wheels[std::size_t(w)].drawn;
        if (!isColpo)
            continue;
        const int colpo = ++outcome.checked;
        if (colpo == 1)
            outcome.firstChecked = draw->date;
        outcome.lastChecked = draw->date;

        std::vector<WheelHit> hits;
        for (int w : outcome.wheels) {
            const WheelDraw &own = draw->wheels[std::size_t(w)];
            if (!own.drawn)
                continue;
            WheelHit hit{w, draw->dateOf(w), {}};
            for (int n : played) {
                if (own.holds(n))
                    hit.numbers.push_back(n);
            }
            if (!hit.numbers.empty())
                hits.push_back(std::move(hit));
        }
        for (SorteOutcome &sorte : outcome.sorti) {
            if (sorte.status == SorteStatus::Won && !all)
                continue;
            SorteHit sorteHit{colpo, {}};
            for (const WheelHit &hit : hits) {
                if (int(hit.numbers.size()) >= sorte.sorte)
                    sorteHit.wheels.push_back(hit);
            }
            if (sorteHit.wheels.empty())
                continue;
            sorte.status = SorteStatus::Won;
            sorte.hits.push_back(std::move(sorteHit));
        }
    }
    if (outcome.checked < forecast.draws) {
        for (SorteOutcome &sorte : outcome.sorti) {
            if (sorte.status == SorteStatus::Lost)
                sorte.status = SorteStatus::Open;
        }
    }
    return outcome;
}

int colpiPlayed(const SorteOutcome &sorte, int checked, bool all)
{
    if (all || sorte.status != SorteStatus::Won || sorte.hits.empty())
        return checked;
    return sorte.hits.front().colpo;
}

} // namespace quintavio::stats
