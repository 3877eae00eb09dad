#include "tools/FormationsCommand.h"

#include "common/InputError.h"
#include "stats/Delays.h"
#include "stats/ForecastCheck.h"
#include "stats/Formations.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"
#include "tools/StatsAsked.h"

#include <algorithm>

namespace quintavio {

namespace {

QString classNames()
{
    QStringList names;
    for (const stats::FormationClass &c : stats::formationClasses())
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// The options of `formations`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option formationClass{
    .name = QStringLiteral("class"),
    .valueName = QStringLiteral("C"),
    .description = QStringLiteral("A class of groups (repeatable): %1. Without --class, --group or --size, every "
                                  "class.")
                       .arg(classNames()),
    .repeatable = true};
const Command::Option group{.name = QStringLiteral("group"),
                            .valueName = QStringLiteral("NUMBERS"),
                            .description = QStringLiteral(
                                "A group of your own (a lunghetta) of 2 to 90 numbers, \"1-12-23-34\" (repeatable). "
                                "The text table gives the mean of the ambo delays of its pairs beside it."),
                            .repeatable = true};
const Command::Option size{.name = QStringLiteral("size"),
                           .valueName = QStringLiteral("K"),
                           .description = QStringLiteral(
                               "The most delayed group of K numbers (2-10) among all groups of K of 1-90, for "
                               "estratto or ambo; every group tied at that delay is listed.")};
const Command::Option sorte{.name = QStringLiteral("sorte"),
                            .valueName = QStringLiteral("S"),
                            .description = QStringLiteral("estratto, ambo (the default), terno, quaterna or cinquina "
                                                          "(or 1-5): a group comes out when S of its numbers are "
                                                          "among a wheel's five.")};
const Command::Option wheel = Command::wheelOption(QStringLiteral("the ten, RN and TT"));
const Command::Option &top = Command::topRowsOption();
const Command::Option sort{.name = QStringLiteral("sort"),
                           .valueName = QStringLiteral("ORDER"),
                           .description = QStringLiteral(
                               "The order of the rows: delay (the longest first, the default), max (the longest "
                               "maximum delay first) or frequency (the most frequent first).")};
const Command::Option closedRuns{.name = QStringLiteral("closed-runs"),
                                 .description = QStringLiteral(
                                     "The maximum delay counts only runs that began and ended with an exit inside "
                                     "the period.")};
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral(
                                 "Beside each row what a fair draw gives: p_delay, the chance that the group stays "
                                 "out that long, and p_family, the chance that the most delayed group of its class "
                                 "on the wheel reaches that delay (for --size, the expected number of groups of K "
                                 "at or above it).")};
const Command::Option csv = Command::csvOption(QStringLiteral(
    "wheel,class,group,numbers,sorte,delay,max_delay,frequency,last_date,last_out (then p_delay,p_family with "
    "--chance)"));
} // namespace option

QString familyText(const stats::FormationRow &row)
{
    if (row.pFamily < 0)
        return QString();
    if (row.familyIsExpectedCount)
        return QStringLiteral("%1 expected").arg(row.pFamily, 0, 'g', 3);
    return chance_text::oneIn(row.pFamily);
}

QByteArray csvTable(const std::vector<const stats::FormationRow *> &rows, bool chance)
{
    QByteArray out = "wheel,class,group,numbers,sorte,delay,max_delay,frequency,last_date,last_out";
    out += chance ? ",p_delay,p_family\n" : "\n";
    for (const stats::FormationRow *row : rows) {
        const stats::FormationFigures &f = row->figures;
        QString line = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
                           .arg(stats::wheelCode(row->wheel), row->className, row->groupName, row->numbers.text(),
                                stats::sorteName(row->sorte))
                           .arg(f.delay)
                           .arg(f.maxDelay)
                           .arg(f.frequency)
                           .arg(statsAsked::dateText(f.lastDate));
        line += QLatin1Char(',') + f.lastOut.text();
        if (chance) {
            line += QLatin1Char(',') + chance_text::csvChance(row->pDelay) + QLatin1Char(',');
            if (row->pFamily >= 0)
                line += row->familyIsExpectedCount ? QString::number(row->pFamily, 'g', 6) : chance_text::csvChance(row->pFamily);
        }
        out += line.toUtf8() + '\n';
    }
    return out;
}

QByteArray textTable(const std::vector<const stats::FormationRow *> &rows, bool chance)
{
    bool lunghette = false;
    int classWidth = 5, groupWidth = 5, numbersWidth = 7, outWidth = 8;
    for (const stats::FormationRow *row : rows) {
        lunghette = lunghette || row->meanAmboDelay >= 0;
        classWidth = std::max(classWidth, int(row->className.size()));
        groupWidth = std::max(groupWidth, int(row->groupName.size()));
        numbersWidth = std::max(numbersWidth, int(row->numbers.text().size()));
        outWidth = std::max(outWidth, int(row->figures.lastOut.text().size()));
    }
    // A pair family's name and numbers are long: the numbers are left to the CSV.
    numbersWidth = std::min(numbersWidth, 30);
    auto cut = [numbersWidth](const QString &text) {
        return text.size() <= numbersWidth ? text : text.left(numbersWidth - 3) + QStringLiteral("...");
    };
    QString out = QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                      .arg(QStringLiteral("Wheel"))
                      .arg(QStringLiteral("Class"), -classWidth)
                      .arg(QStringLiteral("Group"), -groupWidth)
                      .arg(QStringLiteral("Numbers"), -numbersWidth)
                      .arg(QStringLiteral("Delay"), 6)
                      .arg(QStringLiteral("Max delay"), 9)
                      .arg(QStringLiteral("Frequency"), 9)
                      .arg(QStringLiteral("Last date"), -10)
                      .arg(QStringLiteral("Last out"), -outWidth);
    if (lunghette)
        out += QStringLiteral("  %1").arg(QStringLiteral("Mean ambo delay"), 15);
    if (chance)
        out += QStringLiteral("  %1  %2").arg(QStringLiteral("Chance of the delay"), -19).arg(QStringLiteral("Most delayed of its family"));
    out += QLatin1Char('\n');
    for (const stats::FormationRow *row : rows) {
        const stats::FormationFigures &f = row->figures;
        out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                   .arg(stats::wheelCode(row->wheel), -5)
                   .arg(row->className, -classWidth)
                   .arg(row->groupName, -groupWidth)
                   .arg(cut(row->numbers.text()), -numbersWidth)
                   .arg(f.delay, 6)
                   .arg(f.maxDelay, 9)
                   .arg(f.frequency, 9)
                   .arg(statsAsked::dateText(f.lastDate, QStringLiteral("never")), -10)
                   .arg(f.lastOut.text(), -outWidth);
        if (lunghette)
            out += QStringLiteral("  %1").arg(row->meanAmboDelay >= 0 ? QString::number(row->meanAmboDelay, 'f', 1) : QString(), 15);
        if (chance)
            out += QStringLiteral("  %1  %2").arg(chance_text::oneIn(row->pDelay), -19).arg(familyText(*row));
        out = out.trimmed() + QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace

FormationsCommand::FormationsCommand()
    : Command({.name = QStringLiteral("formations"),
               .aliases = {QStringLiteral("formazioni")},
               .summary = QStringLiteral("The delay of groups of numbers (decine, cadenze, figure ... your own "
                                         "lunghette, the most delayed group of K) for a sorte on each wheel."),
               .description = QStringLiteral(
                   "Delay, maximum delay, frequency and last date of groups of numbers for a sorte on each wheel "
                   "asked, one line per group and wheel, the longest delay first. A group comes out for a sorte "
                   "of k numbers in a wheel's draw when at least k of its numbers are among the wheel's five; a "
                   "pair family (vertibili, diametrali, complementari, simmetrici) comes out for ambo when both "
                   "numbers of any one of its pairs do."),
               .options = QList<Option>{option::formationClass, option::group, option::size, option::sorte,
                                        option::wheel}
                          + periodOptions()
                          + QList<Option>{option::top, option::sort, option::closedRuns, option::csv, option::chance},
               .notes = QStringLiteral(
                   "Draws, delays and runs are counted as by delays: a wheel's own draws; on TT a draw counts once "
                   "when any of the ten was drawn and a group is out when it is out on any of them.\n"
                   "Classes: decine 1-10 ... 81-90; decine-cabalistiche 0 (1-9 and 90), 10 (10-19) ... 80 (80-89); "
                   "cadenze 0-9 by the units digit; figure 1-9 by the digit sum taken down to one digit; "
                   "controfigure 1-10, numbers 11 apart (n, n + 11 ...), the multiples of 11 in none; gemelli 11, "
                   "22 ... 88; vertibili (12-21 ... 78-87 and 1-10 ... 9-90), diametrali (n, n + 45), "
                   "complementari (sum 90), simmetrici (sum 91), each one group of pairs; terzine-simmetriche n, "
                   "n + 30, n + 60; cinquine-pentagonali n, n + 18 ... n + 72.\n"
                   "p_family: for a class of disjoint groups, the chance that the longest delay among its groups "
                   "on the wheel reaches the row's delay under a fair draw (exact); a class of one group gives "
                   "p_delay again; for --size K, the expected number of groups of K numbers at or above the "
                   "delay; none for a lunghetta.")})
{
}

int FormationsCommand::run(const CommandLine &line) const
{
    std::vector<int> defaultWheels;
    for (int w = 0; w <= stats::kTutte; ++w)
        defaultWheels.push_back(w);
    stats::FormationAsk ask;
    ask.wheels = line.wheels(option::wheel, defaultWheels);
    const stats::Period period = line.period();
    const int top = statsAsked::topRows(line, option::top);
    if (line.isSet(option::sorte)) {
        ask.sorte = stats::sorteFromName(line.value(option::sorte));
        if (ask.sorte < 0)
            throw InputError(QStringLiteral("--sorte \"%1\" is not estratto, ambo, terno, quaterna or cinquina (or 1-5)")
                                 .arg(line.value(option::sorte)));
    }
    for (const QString &name : line.values(option::formationClass)) {
        const stats::FormationClass *c = stats::findFormationClass(name);
        if (!c)
            throw InputError(QStringLiteral("--class \"%1\" is not a class: %2").arg(name, classNames()));
        const int index = int(c - stats::formationClasses().data());
        if (std::find(ask.classes.begin(), ask.classes.end(), index) == ask.classes.end())
            ask.classes.push_back(index);
        ask.classesNamed = true;
    }
    for (const QString &text : line.values(option::group)) {
        try {
            ask.lunghette.push_back(stats::lunghetta(text));
        } catch (const InputError &e) {
            throw InputError(QStringLiteral("--group: ") + e.message());
        }
    }
    if (line.isSet(option::size))
        ask.size = line.number(option::size, 2, 10);
    if (!ask.classesNamed && ask.lunghette.empty() && ask.size == 0) {
        for (std::size_t c = 0; c < stats::formationClasses().size(); ++c)
            ask.classes.push_back(int(c));
    }
    stats::DelayOrder order = stats::DelayOrder::Delay;
    if (line.isSet(option::sort)) {
        const QString word = line.value(option::sort);
        if (word.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
            order = stats::DelayOrder::MaxDelay;
        else if (word.compare(QLatin1String("frequency"), Qt::CaseInsensitive) == 0)
            order = stats::DelayOrder::Frequency;
        else if (word.compare(QLatin1String("delay"), Qt::CaseInsensitive) != 0)
            throw InputError(QStringLiteral("--sort \"%1\" is not delay, max or frequency").arg(word));
    }
    if (line.isSet(option::closedRuns))
        ask.runs = stats::RunCounting::ClosedRuns;
    ask.chance = line.isSet(option::chance);
    try {
        stats::checkFormationAsk(ask);
    } catch (const InputError &e) {
        const QString what = ask.size != 0 && ask.sorte > 2 ? QStringLiteral("--size: ") : QStringLiteral("--sorte: ");
        throw InputError(what + e.message());
    }

    ArchiveHistory read = readStatsArchive(ask.wheels);
    const stats::IndexedHistory history(std::move(read.draws));
    ask.range = history.range(period);
    const stats::FormationIndex index(history);
    std::vector<stats::FormationRow> rows = stats::formationRows(index, ask);

    // Every wheel together, the order asked; each wheel's rows cut to --top.
    std::vector<const stats::FormationRow *> shown;
    stats::sortFormationRows(rows, order);
    std::vector<int> perWheel(stats::kTutte + 1, 0);
    for (const stats::FormationRow &row : rows) {
        int &count = perWheel[std::size_t(row.wheel)];
        if (top >= 0 && count >= top)
            continue;
        ++count;
        shown.push_back(&row);
    }
    if (line.isSet(option::csv)) {
        console::write(csvTable(shown, ask.chance));
        return 0;
    }
    QString head = QStringLiteral("Formations for %1 %2\n").arg(stats::sorteName(ask.sorte), statsAsked::stateName(history, ask.range));
    for (int wheel : ask.wheels)
        head += statsAsked::wheelHeading(history, wheel, ask.range) + QLatin1Char('\n');
    bool truncated = false;
    for (const stats::FormationRow *row : shown)
        truncated = truncated || row->truncatedTies;
    if (truncated)
        head += QStringLiteral("More groups tie for the most delayed than the %1 listed.\n").arg(ask.tieLimit);
    console::write(head.toUtf8() + '\n' + textTable(shown, ask.chance));
    return 0;
}

} // namespace quintavio
