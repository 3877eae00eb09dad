#include "tools/ChanceCommand.h"

#include "common/InputError.h"
#include "stats/FairDraw.h"
#include "stats/ForecastCheck.h"
#include "stats/LeaderDelay.h"
#include "stats/WinChance.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"

namespace quintavio {

namespace {

// The options of `chance`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option leader{.name = QStringLiteral("leader"),
                             .valueName = QStringLiteral("D"),
                             .description = QStringLiteral(
                                 "The capolista: the chance that the longest current delay among the 90 numbers of "
                                 "one wheel (or of Tutte) is at least D, the percentile of D, and the "
                                 "distribution's mean, median and percentiles. May be repeated."),
                             .repeatable = true,
                             .group = QStringLiteral("asked"),
                             .required = true};
const Command::Option delay{.name = QStringLiteral("delay"),
                            .valueName = QStringLiteral("D"),
                            .description = QStringLiteral(
                                "The chance that a given combination is absent at least D draws running: q^D on one "
                                "wheel, q^(10 D) on Tutte, with q = 1 - C(5,S) / C(90,S)."),
                            .group = QStringLiteral("asked"),
                            .required = true};
const Command::Option sorte{.name = QStringLiteral("sorte"),
                            .valueName = QStringLiteral("S"),
                            .description = QStringLiteral("The combination's size for --delay: 1 (a number, the "
                                                          "default) to 5.")};
const Command::Option wheel{.name = QStringLiteral("wheel"),
                            .valueName = QStringLiteral("WHEEL"),
                            .description = QStringLiteral("Any one wheel (BA .. VE, RN or their names: all alike) or TT "
                                                          "(Tutte). Default: one wheel.")};
const Command::Option csv = Command::csvOption(QStringLiteral(
    "wheel,delay,probability,mean for --leader (wheel 1 for any one wheel, TT for Tutte); "
    "wheel,sorte,delay,probability for --delay."));
} // namespace option

// A delay typed for --OPTION: a whole number of draws, 0 or more.
int draws(const Command::Option &option, const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        throw InputError(QStringLiteral("--%1 \"%2\" is not a whole number of draws").arg(option.name, text));
    return n;
}

// One combination's chance of a delay of D or more.
QString delayReport(const CommandLine &line, bool tutte)
{
    const int delay = draws(option::delay, line.value(option::delay));
    int sorte = 1;
    if (line.isSet(option::sorte)) {
        sorte = line.value(option::sorte).toInt();
        if (sorte < 1 || sorte > numbersPerWheel)
            throw InputError(QStringLiteral("--sorte \"%1\" is not from 1 (estratto) to 5 (cinquina)")
                                 .arg(line.value(option::sorte)));
    }
    const double p = stats::delayChance(sorte, delay, tutte ? wheelCount : 1);
    if (line.isSet(option::csv))
        return QStringLiteral("wheel,sorte,delay,probability\n%1,%2,%3,%4\n")
            .arg(tutte ? QStringLiteral("TT") : QStringLiteral("1"))
            .arg(sorte)
            .arg(delay)
            .arg(chance_text::csvChance(p));
    return QStringLiteral("A given %1 absent at least %2 draws running on %3 under a fair draw: %4 (%5)\n")
        .arg(sorte == 1 ? QStringLiteral("number") : stats::sorteName(sorte))
        .arg(delay)
        .arg(tutte ? QStringLiteral("Tutte") : QStringLiteral("one wheel"))
        .arg(QString::number(p, 'g', 4), chance_text::oneIn(p));
}

// The capolista's distribution and its chance of each delay asked.
QString leaderReport(const CommandLine &line, bool tutte)
{
    std::vector<int> delays;
    for (const QString &text : line.values(option::leader))
        delays.push_back(draws(option::leader, text));
    const stats::LeaderDelay distribution(tutte ? wheelCount : 1);
    QString out;
    if (line.isSet(option::csv)) {
        out = QStringLiteral("wheel,delay,probability,mean\n");
        for (int d : delays)
            out += QStringLiteral("%1,%2,%3,%4\n")
                       .arg(tutte ? QStringLiteral("TT") : QStringLiteral("1"))
                       .arg(d)
                       .arg(chance_text::csvChance(distribution.atLeast(d)))
                       .arg(distribution.mean(), 0, 'f', 2);
        return out;
    }
    out = QStringLiteral("Capolista of %1 under a fair draw (the longest current delay among the 90 numbers):\n")
              .arg(tutte ? QStringLiteral("Tutte (a draw of the ten counted once)") : QStringLiteral("one wheel"));
    out += QStringLiteral("mean %1, median %2, percentiles 90th %3, 95th %4, 99th %5, 99.9th %6\n")
               .arg(distribution.mean(), 0, 'f', 2)
               .arg(distribution.median())
               .arg(distribution.quantile(0.9))
               .arg(distribution.quantile(0.95))
               .arg(distribution.quantile(0.99))
               .arg(distribution.quantile(0.999));
    for (int d : delays) {
        const double p = distribution.atLeast(d);
        out += QStringLiteral("a capolista of %1 or more: %2 (%3); %4% of fair draws have a shorter one\n")
                   .arg(d)
                   .arg(QString::number(p, 'g', 4), chance_text::oneIn(p))
                   .arg(100 * (1 - p), 0, 'f', 2);
    }
    return out;
}

} // namespace

ChanceCommand::ChanceCommand()
    : Command({.name = QStringLiteral("chance"),
               .summary = QStringLiteral("What a fair draw gives: the chance of a capolista of D or more on one wheel "
                                         "or Tutte, with the mean; the chance of a delay of D."),
               .description = QStringLiteral("What a fair draw gives, without reading the archive."),
               .options = {option::leader, option::delay, option::sorte, option::wheel, option::csv}})
{
}

int ChanceCommand::run(const CommandLine &line) const
{
    const bool leader = line.isSet(option::leader);
    if (line.isSet(option::sorte) && leader)
        throw InputError(QStringLiteral("--sorte goes with --delay: the capolista is a number"));
    const std::vector<int> wheels = line.wheels(option::wheel, {0});
    if (wheels.size() > 1)
        throw InputError(QStringLiteral("one --wheel at a time: any one wheel or TT"));
    const bool tutte = wheels.front() == stats::kTutte;
    console::write((leader ? leaderReport(line, tutte) : delayReport(line, tutte)).toUtf8());
    return 0;
}

} // namespace quintavio
