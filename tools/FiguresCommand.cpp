#include "tools/FiguresCommand.h"

#include "common/InputError.h"
#include "stats/Ciclometria.h"
#include "stats/CircleFigures.h"
#include "stats/TypedInput.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StatsArchive.h"

#include <QLocale>

namespace quintavio {

namespace {

// The options of the command, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option figure{.name = QStringLiteral("figure"),
                             .valueName = QStringLiteral("FIGURE"),
                             .description = QStringLiteral("diametrali, distanza (with --distance), terzina-simmetrica, "
                                                           "rettangolo, pentagono, esagono, ennagono or decagono. The "
                                                           "last three have more than five numbers: only --pair finds "
                                                           "them."),
                             .group = QStringLiteral("what"),
                             .required = true};
const Command::Option distances{.name = QStringLiteral("distances"),
                                .description = QStringLiteral("The table of the pairs at each distance 1 to 45."),
                                .group = QStringLiteral("what")};
const Command::Option distance{.name = QStringLiteral("distance"),
                               .valueName = QStringLiteral("D"),
                               .description = QStringLiteral("The distance (1-45) of --figure distanza.")};
const Command::Option wheel = Command::wheelOption(QStringLiteral("each of the ten; TT asks the ten, each on its own "
                                                                  "for --figure, together for --distances"));
const Command::Option pair{.name = QStringLiteral("pair"),
                           .valueName = QStringLiteral("W1,W2"),
                           .description = QStringLiteral("Two different wheels: the figure among the ten numbers of "
                                                         "both in the same draw."),
                           .group = QStringLiteral("wheels")};
const Command::Option chance{.name = QStringLiteral("chance"),
                             .description = QStringLiteral("The exact chance per draw, as a fraction and \"1 in N\".")};
const Command::Option csv = Command::csvOption(QStringLiteral("date,wheel,figure,numbers,positions; with --distances "
                                                              "wheel,distance,pairs,expected,z"));
} // namespace option


// The figure asked by --figure and --distance.
stats::CircleFigure figureAsked(const CommandLine &line)
{
    int distance = 0;
    if (line.isSet(option::distance)) {
        bool ok = false;
        const QString text = line.value(option::distance);
        distance = text.trimmed().toInt(&ok);
        if (!ok || distance < 1 || distance > stats::kWidestDistance)
            throw InputError(QStringLiteral("--distance %1 is not a distance from 1 to 45").arg(text));
    }
    try {
        return stats::CircleFigure::parse(line.value(option::figure), distance);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("--figure: ") + e.message());
    }
}

// The two wheels of --pair W1,W2: two different wheels of a draw.
std::pair<int, int> pairAsked(const CommandLine &line)
{
    const QString text = line.value(option::pair);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        throw InputError(QStringLiteral("--pair \"%1\" must name two wheels, as MI,TO").arg(text));
    int wheels[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        try {
            wheels[i] = stats::parseTypedWheel(parts[i]);
        } catch (const InputError &e) {
            throw InputError(QStringLiteral("--pair: ") + e.message());
        }
        if (wheels[i] == stats::kTutte)
            throw InputError(QStringLiteral("--pair \"%1\" must name two wheels of a draw, not TT").arg(text));
    }
    if (wheels[0] == wheels[1])
        throw InputError(QStringLiteral("--pair \"%1\" names the same wheel twice").arg(text));
    return {wheels[0], wheels[1]};
}

QString joined(const std::vector<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char('-'));
}

QString wheelText(const stats::FigureOccurrence &o)
{
    return o.secondWheel < 0 ? stats::wheelCode(o.wheel)
                             : stats::wheelCode(o.wheel) + QLatin1Char('+') + stats::wheelCode(o.secondWheel);
}

QString summaryWheelText(const stats::FigureSummary &s)
{
    return s.secondWheel < 0 ? stats::wheelCode(s.wheel)
                             : stats::wheelCode(s.wheel) + QLatin1Char('+') + stats::wheelCode(s.secondWheel);
}

// "2-5-1", or with a couple "MI3-TO4", a number drawn on both "MI3/TO1".
QString positionsText(const stats::FigureOccurrence &o)
{
    QStringList parts;
    for (const std::vector<stats::DrawnPlace> &where : o.places) {
        QStringList both;
        for (const stats::DrawnPlace &p : where)
            both << (o.secondWheel < 0 ? QString::number(p.position)
                                       : stats::wheelCode(p.wheel) + QString::number(p.position));
        parts << both.join(QLatin1Char('/'));
    }
    return parts.join(QLatin1Char('-'));
}

QString chanceText(const stats::FigureChance &chance)
{
    if (chance.favourable == 0)
        return QStringLiteral("0 (it cannot come out)");
    return QStringLiteral("%1/%2 = %3 (%4)")
        .arg(chance.favourable)
        .arg(chance.total)
        .arg(chance_text::csvChance(chance.value()), chance_text::oneIn(chance.value()));
}

QByteArray figuresText(const stats::FigureSearch &search, bool withChance)
{
    QString out;
    const stats::FigureSummary &first = search.summaries.front();
    const bool couple = first.secondWheel >= 0;
    out += QStringLiteral("%1 %2\n")
               .arg(search.figure.title(), couple ? QStringLiteral("on the ten numbers of two wheels of one draw")
                                                  : QStringLiteral("among the five numbers of each wheel"));
    if (search.occurrences.empty()) {
        out += QStringLiteral("No draw of the period holds one.\n");
    } else {
        int numbersWidth = int(qstrlen("Numbers"));
        for (const stats::FigureOccurrence &o : search.occurrences)
            numbersWidth = std::max(numbersWidth, int(joined(o.found.numbers).size()));
        const int wheelWidth = couple ? 5 : 5;
        out += QStringLiteral("%1  %2  %3  %4\n")
                   .arg(QStringLiteral("Date"), -10)
                   .arg(QStringLiteral("Wheel"), -wheelWidth)
                   .arg(QStringLiteral("Numbers"), -numbersWidth)
                   .arg(QStringLiteral("Positions"));
        for (const stats::FigureOccurrence &o : search.occurrences)
            out += QStringLiteral("%1  %2  %3  %4\n")
                       .arg(o.date.toString(Qt::ISODate), -10)
                       .arg(wheelText(o), -wheelWidth)
                       .arg(joined(o.found.numbers), -numbersWidth)
                       .arg(positionsText(o));
    }
    out += QStringLiteral("\n%1  %2  %3  %4  %5  %6\n")
               .arg(QStringLiteral("Wheel"), -5)
               .arg(QStringLiteral("Draws"), 6)
               .arg(QStringLiteral("Holding"), 7)
               .arg(QStringLiteral("Found"), 6)
               .arg(QStringLiteral("Expected"), 9)
               .arg(QStringLiteral("z"), 6);
    for (const stats::FigureSummary &s : search.summaries)
        out += QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                   .arg(summaryWheelText(s), -5)
                   .arg(s.draws, 6)
                   .arg(s.drawsHolding, 7)
                   .arg(s.instances, 6)
                   .arg(chance_text::csvFixed(s.fair.expected), 9)
                   .arg(chance_text::csvFixed(s.fair.z(double(s.drawsHolding))), 6);
    out += QStringLiteral("Holding: the draws with at least one; Expected: a fair draw's draws holding one, the exact "
                          "chance per draw times the draws.\n");
    if (withChance)
        out += QStringLiteral("Chance per draw%1: %2\n")
                   .arg(couple ? QStringLiteral(" (two wheels)") : QStringLiteral(" (one wheel)"),
                        chanceText(first.chance));
    return out.toUtf8();
}

QByteArray figuresCsv(const stats::FigureSearch &search)
{
    QString out = QStringLiteral("date,wheel,figure,numbers,positions\n");
    const QString word = search.figure.shape == stats::FigureShape::Distanza
                             ? QStringLiteral("distanza-%1").arg(search.figure.distance)
                             : search.figure.word();
    for (const stats::FigureOccurrence &o : search.occurrences)
        out += QStringLiteral("%1,%2,%3,%4,%5\n")
                   .arg(o.date.toString(Qt::ISODate), wheelText(o), word, joined(o.found.numbers), positionsText(o));
    return out.toUtf8();
}

int runDistances(const CommandLine &line)
{
    for (const Command::Option *given : {&option::pair, &option::chance, &option::distance}) {
        if (line.isSet(*given))
            throw InputError(QStringLiteral("--%1 goes with --figure, not with --distances").arg(given->name));
    }
    std::vector<int> ten;
    for (int w = 0; w < wheelCount; ++w)
        ten.push_back(w);
    const std::vector<int> wheels = line.wheels(option::wheel, ten);
    const stats::Period period = line.period();
    const ArchiveHistory history = readStatsArchive(wheels);
    const bool csv = line.isSet(option::csv);
    QByteArray out = csv ? QByteArray("wheel,distance,pairs,expected,z\n") : QByteArray();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const stats::DistanceTable table = stats::computeDistanceTable(history.draws, wheels[i], period);
        const QString code = stats::wheelCode(table.wheel);
        if (!csv) {
            if (i > 0)
                out += '\n';
            out += QStringLiteral("%1 %2: %3%4, ten pairs each\n")
                       .arg(code, stats::wheelName(table.wheel), console::counted(table.wheelDraws, QStringLiteral("draw")),
                            table.wheel == stats::kTutte ? QStringLiteral(" of the ten wheels, each wheel counted")
                                                         : QStringLiteral(" of the wheel"))
                       .toUtf8();
            out += QStringLiteral("%1  %2  %3  %4\n")
                       .arg(QStringLiteral("Distance"), 8)
                       .arg(QStringLiteral("Pairs"), 8)
                       .arg(QStringLiteral("Expected"), 10)
                       .arg(QStringLiteral("z"), 6)
                       .toUtf8();
        }
        for (const stats::DistanceRow &row : table.rows) {
            const QString expected = chance_text::csvFixed(row.fair.expected);
            const QString z = chance_text::csvFixed(row.fair.z(double(row.pairs)));
            if (csv)
                out += QStringLiteral("%1,%2,%3,%4,%5\n").arg(code).arg(row.distance).arg(row.pairs).arg(expected, z).toUtf8();
            else
                out += QStringLiteral("%1  %2  %3  %4\n")
                           .arg(row.distance, 8)
                           .arg(row.pairs, 8)
                           .arg(expected, 10)
                           .arg(z, 6)
                           .toUtf8();
        }
    }
    if (!csv)
        out += "Expected: 10 pairs a draw, each at a distance under 45 with chance 90/4005, at 45 with 45/4005; z "
               "with the exact variance of a draw's count.\n";
    console::write(out);
    return 0;
}

} // namespace

FiguresCommand::FiguresCommand()
    : Command({.name = QStringLiteral("figures"),
               .aliases = {QStringLiteral("figure")},
               .summary = QStringLiteral("Ciclometria: the draws holding a figure on the circle of 90 (diametrali, "
                                         "terzine simmetriche, rettangoli ...) per wheel beside a fair draw, or the "
                                         "pairs at each distance."),
               .description = QStringLiteral(
                   "With --figure, every draw of the period in which the figure lies among the five numbers of a "
                   "wheel asked, or with --pair among the ten numbers of two wheels of the same draw (each number "
                   "from either wheel); one line per figure found, then per wheel the draws holding it beside the "
                   "number a fair draw gives, with z.\nWith --distances, for each distance 1 to 45 the pairs of the "
                   "five numbers of each draw at that distance, beside a fair draw's expectation and z."),
               .options = QList<Option>{option::figure, option::distances, option::distance, option::wheel, option::pair}
                          + periodOptions() + QList<Option>{option::chance, option::csv},
               .notes = QStringLiteral(
                   "Distance: |a - b|, or 90 minus it when over 45. A regular figure of n numbers stands at step "
                   "90/n (diametrali 2, terzina simmetrica 3, pentagono 5, esagono 6, ennagono 9, decagono 10); a "
                   "rettangolo is two diametral pairs; an ambo a distanza D any two numbers D apart.\nNumbers are "
                   "written in circle order (ascending; an ambo at a distance under 45 from the number whose step "
                   "of D clockwise reaches the other: 89-2). Positions follow the numbers; with --pair they carry "
                   "the wheel (MI3-TO4), a number both wheels drew shows both (MI3/TO1).")})
{
}

int FiguresCommand::run(const CommandLine &line) const
{
    if (line.isSet(option::distances))
        return runDistances(line);
    const stats::CircleFigure figure = figureAsked(line);
    const stats::Period period = line.period();
    const bool pair = line.isSet(option::pair);
    if (!pair && figure.vertexCount() > numbersPerWheel)
        throw InputError(QStringLiteral("--figure %1 has %2 numbers and a wheel draws 5: look for it on two wheels "
                                        "with --pair W1,W2")
                             .arg(figure.word())
                             .arg(figure.vertexCount()));
    stats::FigureSearch search;
    if (pair) {
        const auto [first, second] = pairAsked(line);
        const ArchiveHistory history = readStatsArchive({first, second});
        search = stats::searchFiguresOnPair(history.draws, figure, first, second, period);
    } else {
        std::vector<int> ten;
        for (int w = 0; w < wheelCount; ++w)
            ten.push_back(w);
        std::vector<int> wheels;
        for (int wheel : line.wheels(option::wheel, ten)) {
            if (wheel == stats::kTutte) {
                for (int w : ten) {
                    if (std::find(wheels.begin(), wheels.end(), w) == wheels.end())
                        wheels.push_back(w);
                }
            } else if (std::find(wheels.begin(), wheels.end(), wheel) == wheels.end()) {
                wheels.push_back(wheel);
            }
        }
        const ArchiveHistory history = readStatsArchive(wheels);
        search = stats::searchFigures(history.draws, figure, wheels, period);
    }
    console::write(line.isSet(option::csv) ? figuresCsv(search)
                                                     : figuresText(search, line.isSet(option::chance)));
    return 0;
}

} // namespace quintavio
