#include "tools/VerifyCommand.h"

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/FairDraw.h"
#include "stats/ForecastCheck.h"
#include "stats/PrizeTable.h"
#include "stats/WinChance.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StakeText.h"
#include "tools/StatsArchive.h"


namespace quintavio {

namespace {

// The options of `verify`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option after{.name = QStringLiteral("after"),
                            .valueName = QStringLiteral("DATE"),
                            .description = QStringLiteral("The forecast starts with the first draw after this day "
                                                          "(DD/MM/YYYY, YYYY-MM-DD or YYYY/MM/DD)."),
                            .group = QStringLiteral("start"),
                            .required = true};
const Command::Option from{.name = QStringLiteral("from"),
                           .valueName = QStringLiteral("DATE"),
                           .description = QStringLiteral("The forecast starts with the draw of this day (or the first "
                                                         "after it)."),
                           .group = QStringLiteral("start"),
                           .required = true};
const Command::Option draws{.name = QStringLiteral("draws"),
                            .valueName = QStringLiteral("N"),
                            .description = QStringLiteral("How many colpi to follow. A colpo is a draw in which any of "
                                                          "the wheels played was drawn; a wheel dated a day apart "
                                                          "belongs to its draw."),
                            .required = true};
const Command::Option wheel = Command::wheelOption(QStringLiteral("TT"));
const Command::Option all{.name = QStringLiteral("all"),
                          .description = QStringLiteral("Every hit within the N colpi, not only the first of each sorte.")};
const Command::Option stake{.name = QStringLiteral("stake"),
                            .valueName = QStringLiteral("EUR"),
                            .description = QStringLiteral("EUR, or one stake per sorte as ambo=2,terno=1 (the sorti not "
                                                          "named are not played). The gross win per the official "
                                                          "multipliers of the draw's date (draws from 2005 on) for this "
                                                          "stake on each sorte, and the totals: staked (the stake on each "
                                                          "sorte for every colpo played until it is won, or every colpo "
                                                          "with --all), gross win and net.")};
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral("Beside each sorte the chance a fair draw gives of winning "
                                                           "it within the N colpi on the wheels played.")};
const Command::Option csv = Command::csvOption(QStringLiteral("sorte,status,colpo,date,wheels,numbers,checked (then win "
                                                              "with --stake, chance with --chance)"));
} // namespace option

QString euros(long long cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString joined(const std::vector<int> &numbers, QChar separator)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(separator);
}

// The day the forecast starts from, as the user gave it: after a day, or from a day.
struct Start
{
    QDate day;
    bool fromDay = false;

    QString text() const { return (fromDay ? QStringLiteral("from %1") : QStringLiteral("after %1")).arg(day.toString(Qt::ISODate)); }
};

stats::Forecast forecastAsked(const CommandLine &line, Start *start)
{
    stats::Forecast forecast;
    start->fromDay = line.isSet(option::from);
    start->day = line.date(start->fromDay ? option::from : option::after);
    // From a day: after the day before, so that the draw of the day is colpo 1.
    forecast.after = start->fromDay ? start->day.addDays(-1) : start->day;
    forecast.draws = line.positiveNumber(option::draws);
    forecast.wheels = line.wheels(option::wheel, {stats::kTutte});
    for (const QString &argument : line.arguments()) {
        const std::vector<int> numbers = stats::Combination::parseNumbers(argument);
        forecast.numbers.insert(forecast.numbers.end(), numbers.begin(), numbers.end());
    }
    stats::refuseUncheckableForecast(forecast);
    return forecast;
}

// What was played: the stake on each sorte (0 when none was given), how many numbers on
// how many wheels for how many colpi, and whether a fair draw's chance is asked.
struct Winnings
{
    long long stake = 0;                // the one stake of every sorte
    std::map<int, long long> stakes{}; // or one for each sorte named ("ambo=2,terno=1")
    int numbersPlayed = 0;
    int wheelsPlayed = 0;
    int colpi = 0;
    bool withChance = false;

    bool staked() const { return stake > 0 || !stakes.empty(); }
    long long stakeOf(int sorte) const
    {
        if (stakes.empty())
            return stake;
        const auto it = stakes.find(sorte);
        return it == stakes.end() ? 0 : it->second;
    }
    // What a hit won for the stake played on its sorte, in cents, at the prizes of its
    // draw's date.
    long long of(int sorte, const stats::SorteHit &hit) const
    {
        return stats::grossWinCents(stats::prizeRatesFor(hit.date()), sorte, stakeOf(sorte), numbersPlayed, wheelsPlayed,
                                    hit.combinationsOut(sorte));
    }
    // A fair draw's chance of winning the sorte within the colpi on the wheels played.
    double chance(int sorte) const
    {
        return stats::winChanceWithin(stats::sorteWinChance(numbersPlayed, sorte), wheelsPlayed, colpi);
    }
};

QString csvReport(const stats::ForecastOutcome &outcome, const Winnings &winnings)
{
    const bool staked = winnings.staked();
    QString out = QStringLiteral("sorte,status,colpo,date,wheels,numbers,checked");
    out += staked ? QStringLiteral(",win") : QString();
    out += winnings.withChance ? QStringLiteral(",chance\n") : QStringLiteral("\n");
    auto chance = [&](int sorte) {
        return winnings.withChance ? QLatin1Char(',') + chance_text::csvChance(winnings.chance(sorte)) + QLatin1Char('\n')
                                   : QStringLiteral("\n");
    };
    for (const stats::SorteOutcome &sorte : outcome.sorti) {
        const QString name = stats::sorteName(sorte.sorte);
        for (const stats::SorteHit &hit : sorte.hits) {
            QStringList codes;
            for (const stats::WheelHit &w : hit.wheels)
                codes << stats::wheelCode(w.wheel);
            out += QStringLiteral("%1,won,%2,%3,%4,%5,%6")
                       .arg(name)
                       .arg(hit.colpo)
                       .arg(hit.date().toString(Qt::ISODate), codes.join(QLatin1Char(' ')),
                            joined(hit.numbers(), QLatin1Char('-')))
                       .arg(outcome.checked);
            out += staked ? QLatin1Char(',') + euros(winnings.of(sorte.sorte, hit)) : QString();
            out += chance(sorte.sorte);
        }
        if (sorte.status != stats::SorteStatus::Won) {
            out += QStringLiteral("%1,%2,,,,,%3")
                       .arg(name, sorte.status == stats::SorteStatus::Lost ? QStringLiteral("lost") : QStringLiteral("open"))
                       .arg(outcome.checked);
            out += staked ? QStringLiteral(",0.00") : QString();
            out += chance(sorte.sorte);
        }
    }
    return out;
}

QString textHeading(const stats::Forecast &forecast, const Start &start, const stats::ForecastOutcome &outcome,
                    const Winnings &winnings)
{
    QStringList codes;
    for (int w : outcome.wheels)
        codes << stats::wheelCode(w);
    const bool tutte = std::find(forecast.wheels.begin(), forecast.wheels.end(), stats::kTutte) != forecast.wheels.end();
    std::vector<int> sorted = forecast.numbers;
    std::sort(sorted.begin(), sorted.end());
    QString out = QStringLiteral("Forecast %1 on %2%3, %4 %5: %6\n")
                      .arg(joined(sorted, QLatin1Char(' ')), tutte ? QStringLiteral("Tutte: ") : QString(),
                           codes.join(QLatin1Char(' ')), console::counted(forecast.draws, QStringLiteral("draw")),
                           start.text(),
                           outcome.firstChecked.isValid()
                               ? QStringLiteral("colpo 1 is the draw of %1").arg(outcome.firstChecked.toString(Qt::ISODate))
                               : QStringLiteral("no colpo yet"));
    if (outcome.checked == 0)
        out += QStringLiteral("The archive holds no draw %1 on these wheels.\n").arg(start.text());
    else
        out += QStringLiteral("Draws checked: %1 of %2, up to %3.\n")
                   .arg(outcome.checked)
                   .arg(forecast.draws)
                   .arg(outcome.lastChecked.toString(Qt::ISODate));
    if (winnings.stake > 0)
        out += QStringLiteral("Stake: %1 EUR on each sorte; gross wins per the official multipliers.\n").arg(euros(winnings.stake));
    else if (winnings.staked()) {
        QStringList each;
        for (const auto &[sorte, cents] : winnings.stakes)
            each << QStringLiteral("%1 %2").arg(stats::sorteName(sorte), euros(cents));
        out += QStringLiteral("Stake: %1 EUR; gross wins per the official multipliers.\n").arg(each.join(QStringLiteral(", ")));
    }
    return out;
}

// What was staked on every sorte for the colpi it was played, won and the net.
QString totals(const stats::ForecastOutcome &outcome, const Winnings &winnings, bool all)
{
    long long stakedCents = 0;
    long long grossCents = 0;
    QStringList colpi;
    for (const stats::SorteOutcome &sorte : outcome.sorti) {
        const int played = stats::colpiPlayed(sorte, outcome.checked, all);
        stakedCents += winnings.stakeOf(sorte.sorte) * played;
        colpi << QStringLiteral("%1 %2").arg(stats::sorteName(sorte.sorte)).arg(played);
        for (const stats::SorteHit &hit : sorte.hits)
            grossCents += winnings.of(sorte.sorte, hit);
    }
    const long long net = grossCents - stakedCents;
    return QStringLiteral("\nStaked: %1 EUR (%2 for each colpo played%3; colpi: %4)\n")
               .arg(euros(stakedCents),
                    winnings.stake > 0 ? euros(winnings.stake) + QStringLiteral(" EUR on each sorte")
                                       : QStringLiteral("the stake of each sorte"),
                    all ? QString() : QStringLiteral(" until it is won"),
                    colpi.join(QStringLiteral(", ")))
           + QStringLiteral("Gross win: %1 EUR. Net: %2%3 EUR.\n")
                 .arg(euros(grossCents), net < 0 ? QStringLiteral("-") : QStringLiteral("+"), euros(std::abs(net)));
}

QString textReport(const stats::Forecast &forecast, const Start &start, const stats::ForecastOutcome &outcome,
                   const Winnings &winnings, bool all)
{
    QString out = textHeading(forecast, start, outcome, winnings) + QLatin1Char('\n');
    for (const stats::SorteOutcome &sorte : outcome.sorti) {
        const QString name = QStringLiteral("%1").arg(stats::sorteName(sorte.sorte), -9);
        for (const stats::SorteHit &hit : sorte.hits) {
            QStringList wheels;
            for (const stats::WheelHit &w : hit.wheels) {
                QString text = QStringLiteral("%1 %2").arg(stats::wheelCode(w.wheel), joined(w.numbers, QLatin1Char('-')));
                if (w.date != hit.date())
                    text += QStringLiteral(" (drawn %1)").arg(w.date.toString(Qt::ISODate));
                wheels << text;
            }
            out += QStringLiteral("%1  won at colpo %2, %3: %4")
                       .arg(name)
                       .arg(hit.colpo)
                       .arg(hit.date().toString(Qt::ISODate), wheels.join(QStringLiteral(", ")));
            if (winnings.stakeOf(sorte.sorte) > 0)
                out += QStringLiteral("  win %1 EUR").arg(euros(winnings.of(sorte.sorte, hit)));
            out += QLatin1Char('\n');
        }
        if (sorte.status == stats::SorteStatus::Lost)
            out += QStringLiteral("%1  lost: not out in %2\n").arg(name, console::counted(outcome.checked, QStringLiteral("draw")));
        else if (sorte.status == stats::SorteStatus::Open)
            out += QStringLiteral("%1  open: not out in the %2 the archive holds so far\n")
                       .arg(name, console::counted(outcome.checked, QStringLiteral("draw")));
        if (winnings.withChance) {
            const double p = winnings.chance(sorte.sorte);
            out += QStringLiteral("%1  a fair draw wins it within %2 on %3 %4% of the time%5\n")
                       .arg(QString(), -9)
                       .arg(forecast.draws == 1 ? QStringLiteral("1 colpo") : QStringLiteral("%1 colpi").arg(forecast.draws),
                            console::counted(winnings.wheelsPlayed, QStringLiteral("wheel")))
                       .arg(100 * p, 0, 'f', 2)
                       .arg(p < 0.1 ? QStringLiteral(" (%1)").arg(chance_text::oneIn(p)) : QString());
        }
    }
    if (winnings.staked())
        out += totals(outcome, winnings, all);
    return out;
}

} // namespace

VerifyCommand::VerifyCommand()
    : Command({.name = QStringLiteral("verify"),
               .aliases = {QStringLiteral("verifica")},
               .summary = QStringLiteral("Follow a forecast of 1 to 10 numbers through the N draws after DATE: each "
                                         "sorte won (colpo, date, wheels), lost or open."),
               .description = QStringLiteral("Follows a forecast of 1 to 10 numbers through the N draws (colpi) after "
                                             "DATE and says, for each sorte from estratto up to the count of numbers (at "
                                             "most cinquina), whether it was won, at which colpo and on which wheels, "
                                             "lost, or still open. The first line names the date of colpo 1."),
               .options = {option::after, option::from, option::draws, option::wheel, option::all, option::stake,
                           option::chance, option::csv},
               .arguments = {{.name = QStringLiteral("NUMBER"),
                              .description = QStringLiteral("The numbers of the forecast, 1 to 90; \"7 25\", \"7-25\" and "
                                                            "\"7,25\" alike."),
                              .repeatable = true}}})
{
}

int VerifyCommand::run(const CommandLine &line) const
{
    Start start;
    const stats::Forecast forecast = forecastAsked(line, &start);
    Winnings winnings;
    if (line.isSet(option::stake)) {
        const QString text = line.value(option::stake);
        if (text.contains(QLatin1Char('='))) {
            std::map<int, long long> sorti;
            for (int sorte = 1; sorte <= std::min<int>(int(forecast.numbers.size()), numbersPerWheel); ++sorte)
                sorti[sorte] = 0;
            winnings.stakes = stake_text::sorteStakes(QStringLiteral("stake"), text, sorti, false);
        } else {
            winnings.stake = stake_text::cents(QStringLiteral("stake"), text);
        }
    }

    const ArchiveHistory history = readStatsArchive(stats::playedWheels(forecast.wheels));
    const bool all = line.isSet(option::all);
    const stats::ForecastOutcome outcome = stats::checkForecast(history.draws, forecast, all);
    if (winnings.staked()) {
        // Every colpo played must fall where the prize table reaches: refused before any
        // figure is printed.
        for (const QDate &day : {outcome.firstChecked, outcome.lastChecked}) {
            if (day.isValid())
                stats::prizeRatesFor(day);
        }
    }
    winnings.numbersPlayed = int(forecast.numbers.size());
    winnings.wheelsPlayed = int(outcome.wheels.size());
    winnings.colpi = forecast.draws;
    winnings.withChance = line.isSet(option::chance);
    const QString report = line.isSet(option::csv) ? csvReport(outcome, winnings)
                                                             : textReport(forecast, start, outcome, winnings, all);
    console::write(report.toUtf8());
    return 0;
}

} // namespace quintavio
