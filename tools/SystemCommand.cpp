#include "tools/SystemCommand.h"

#include "common/Error.h"
#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/CoveringSearch.h"
#include "stats/ForecastCheck.h"
#include "stats/LottoSystem.h"
#include "stats/PrizeTable.h"
#include "stats/SystemProof.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/ProgressBar.h"
#include "tools/StakeText.h"

#include <QFile>

#include <cstdio>

namespace quintavio {

namespace {

// The options of the command, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option block{.name = QStringLiteral("block"),
                            .valueName = QStringLiteral("K"),
                            .description = QStringLiteral("The numbers of each block, 2 to 10 (with --check: the size "
                                                          "of the file's first block by default).")};
const Command::Option integral{.name = QStringLiteral("integral"),
                            .description = QStringLiteral("Every block of K of the numbers (at most 1,000,000).")};
const Command::Option guarantee{.name = QStringLiteral("guarantee"),
                            .valueName = QStringLiteral("T"),
                            .description = QStringLiteral("The numbers guaranteed together in a block: 2 (ambo) by "
                                                          "default; with --integral K, at most 5.")};
const Command::Option ifOut{.name = QStringLiteral("if"),
                            .valueName = QStringLiteral("P"),
                            .description = QStringLiteral("When P of the numbers come out, T to 5; default T.")};
const Command::Option seconds{.name = QStringLiteral("seconds"),
                            .valueName = QStringLiteral("S"),
                            .description = QStringLiteral("The time the reduced search may take, default 10.")};
const Command::Option stake{.name = QStringLiteral("stake"),
                            .valueName = QStringLiteral("EUR"),
                            .description = QStringLiteral("The stake on each block and wheel, default 1.")};
const Command::Option wheel = Command::wheelOption(QStringLiteral("one wheel; TT counts as ten wheels in the cost"));
const Command::Option date{.name = QStringLiteral("date"),
                            .valueName = QStringLiteral("DATE"),
                            .description = QStringLiteral("The prizes of the draws of this day, default today.")};
const Command::Option check{.name = QStringLiteral("check"),
                            .valueName = QStringLiteral("FILE"),
                            .description = QStringLiteral("Prove or refute the system in FILE, one block per line "
                                                          "(\"1-2-3\", \"1 2 3\"; # starts a comment). NUMBERS, when "
                                                          "given, are the system's numbers.")};
const Command::Option csv = Command::csvOption(QStringLiteral("block,numbers; the summary then goes to the standard error"));
} // namespace option

std::vector<int> numbersTyped(const CommandLine &line)
{
    std::vector<int> numbers;
    for (const QString &argument : line.arguments()) {
        const std::vector<int> some = stats::Combination::parseNumbers(argument);
        numbers.insert(numbers.end(), some.begin(), some.end());
    }
    return numbers;
}

// "every 2-set (ambo) ... met in 2 or more": the proof line.
QString proofLine(const stats::SystemProof &proof)
{
    const QString sets = QStringLiteral("%1-sets").arg(proof.ifOut);
    if (proof.proved())
        return QStringLiteral("Proof: all %1 %2 of the numbers checked; each is met in %3 or more by some block.")
            .arg(proof.sets)
            .arg(sets)
            .arg(proof.guarantee);
    return QStringLiteral("Refuted: %1 of the %2 %3 are met in %4 or more by some block; the first left unmet is %5.")
        .arg(proof.met)
        .arg(proof.sets)
        .arg(sets)
        .arg(proof.guarantee)
        .arg(stats::LottoSystem::blockText(proof.firstUnmet));
}

QString boundLine(const stats::LottoSystem &system, int guarantee, int ifOut)
{
    const stats::SystemLowerBound bound =
        stats::systemLowerBound(int(system.numbers.size()), system.blockSize, guarantee, ifOut);
    return QStringLiteral("Blocks: %1; lower bound %2 (%3 bound); the integral development has %4.")
        .arg(system.blocks.size())
        .arg(bound.blocks)
        .arg(bound.method)
        .arg(stats::binomial(int(system.numbers.size()), system.blockSize));
}

QString summary(const stats::LottoSystem &system, const stats::SystemProof &proof, long long stakeCents, int wheels,
                const QDate &prizeDate, const QString &how)
{
    const stats::PrizeRates &rates = stats::prizeRatesFor(prizeDate);
    QString out;
    out += QStringLiteral("\n%1 numbers in blocks of %2, %3: ")
               .arg(system.numbers.size())
               .arg(system.blockSize)
               .arg(how);
    out += proof.guarantee == proof.ifOut
               ? QStringLiteral("guarantee %1 (every %1 of the numbers together in a block).\n").arg(proof.guarantee)
               : QStringLiteral("guarantee %1 if %2 of the numbers come out.\n").arg(proof.guarantee).arg(proof.ifOut);
    out += boundLine(system, proof.guarantee, proof.ifOut) + QLatin1Char('\n');
    out += proofLine(proof) + QLatin1Char('\n');
    out += QStringLiteral("Cost: %1 blocks x %2 EUR x %3 = %4 EUR.\n")
               .arg(system.blocks.size())
               .arg(stake_text::euros(stakeCents), console::counted(wheels, QStringLiteral("wheel")),
                    stake_text::euros(stakeCents * (long long)system.blocks.size() * wheels));
    out += QStringLiteral("\nsorte     at least one block wins it in one draw of one wheel   expected return per "
                          "euro (prizes of %1, withholding %2 %)\n")
               .arg(prizeDate.toString(Qt::ISODate))
               .arg(rates.withholdingBasisPoints / 100.0, 0, 'f', 0);
    for (const stats::SystemSorteChance &chance : stats::systemSorteChances(system)) {
        const double gross = stats::expectedReturnPerEuro(rates, chance.sorte);
        out += QStringLiteral("%1 %2 (%3)%4gross %5, net %6\n")
                   .arg(stats::sorteName(chance.sorte), -9)
                   .arg(chance_text::csvChance(chance.chance()), 12)
                   .arg(chance_text::oneIn(chance.chance()))
                   .arg(QString(), std::max<qsizetype>(1, 40 - chance_text::oneIn(chance.chance()).size()))
                   .arg(gross, 0, 'f', 4)
                   .arg(gross * (1 - rates.withholdingBasisPoints / 10000.0), 0, 'f', 4);
    }
    out += QStringLiteral("The expected return is the same for every block and every system: multiplier x C(5, s) / "
                          "C(90, s).\n");
    return out;
}

int checkFile(const CommandLine &line, int guarantee, int ifOut)
{
    const QString path = line.value(option::check);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("cannot read the system file %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    int blockSize = 0;
    if (line.isSet(option::block)) {
        blockSize = line.number(option::block, 2, 10);
    } else {
        for (const QString &row : text.split(QLatin1Char('\n'))) {
            if (!row.trimmed().isEmpty() && !row.trimmed().startsWith(QLatin1Char('#'))) {
                blockSize = int(stats::Combination::parseNumbers(row.trimmed()).size());
                break;
            }
        }
    }
    stats::LottoSystem system;
    try {
        system = stats::readSystem(text, numbersTyped(line), blockSize);
    } catch (const InputError &error) {
        throw InputError(QStringLiteral("%1: %2").arg(path, error.message()));
    }
    const stats::SystemProof proof = stats::proveSystem(system, guarantee, ifOut);
    console::printLine(QStringLiteral("%1: %2 blocks of %3 on %4 numbers.")
                           .arg(path)
                           .arg(system.blocks.size())
                           .arg(blockSize)
                           .arg(system.numbers.size()));
    console::printLine(boundLine(system, guarantee, ifOut));
    console::printLine(proofLine(proof));
    return proof.proved() ? 0 : 1;
}

} // namespace

SystemCommand::SystemCommand()
    : Command({.name = QStringLiteral("system"),
               .aliases = {QStringLiteral("sistema")},
               .summary = QStringLiteral("Develop numbers into an integral or reduced system of blocks, prove its "
                                         "guarantee, and show its cost, the chance of each sorte and the expected "
                                         "return; or prove a system read from a file."),
               .description = QStringLiteral(
                   "Develops 3 to 90 numbers into blocks of K: every block of K with --integral, otherwise a reduced "
                   "system in which, whenever P of the numbers come out on a wheel, some block holds T of them. Where a "
                   "Steiner system exists for the ambo (7 numbers in terzine, 13 in quartine, 21 and 25 in cinquine, 31 "
                   "in sestine) it is built; otherwise the fewest blocks found within the time limit. Every system "
                   "printed is proved: each P-set of the numbers is checked. One block per line, then the summary: "
                   "the lower bound, the proof, the cost, and for each sorte the exact chance that at least one block "
                   "wins it in one draw of one wheel and the expected gross and net return per euro at the prizes of "
                   "the date.\nWith --check FILE the system in the file (one block per line) is proved or refuted, "
                   "naming the first P-set left unmet; the exit status is 0 when proved, 1 when refuted."),
               .options = {option::block, option::integral, option::guarantee, option::ifOut, option::seconds, option::stake,
                           option::wheel, option::date, option::check, option::csv},
               .arguments = {{.name = QStringLiteral("NUMBER"),
                              .description = QStringLiteral("The system's numbers, 1 to 90; \"1 2 3\", \"1-2-3\" and "
                                                            "\"1,2,3\" alike."),
                              .optional = true,
                              .repeatable = true}},
               .notes = QStringLiteral(
                   "The chance of a sorte counts the C(90, 5) draws of one wheel by which of the system's numbers "
                   "they hold: for every j-set of the numbers (j up to 5) met by some block in the sorte's count, "
                   "C(90 - N, 5 - j) draws. The lower bound is Schönheim's when P = T, and the counting bound "
                   "C(N, P) / M when P > T, M being the P-sets one block meets in T or more.")})
{
}

int SystemCommand::run(const CommandLine &line) const
{
    const bool integral = line.isSet(option::integral);
    int guarantee = line.isSet(option::guarantee) ? line.number(option::guarantee, 1, 10) : 2;
    if (line.isSet(option::check)) {
        if (integral)
            throw InputError(QStringLiteral("--check and --integral exclude each other"));
        const int ifOut = line.isSet(option::ifOut) ? line.number(option::ifOut, 1, 5) : guarantee;
        return checkFile(line, guarantee, ifOut);
    }
    if (!line.isSet(option::block))
        throw InputError(QStringLiteral("--block K is needed: the numbers of each block, 2 to 10"));
    const int blockSize = line.number(option::block, 2, 10);
    std::vector<int> numbers = numbersTyped(line);
    stats::refuseBadSystemNumbers(numbers, blockSize);
    if (integral && !line.isSet(option::guarantee))
        guarantee = std::min(blockSize, 5);
    const int ifOut = line.isSet(option::ifOut) ? line.number(option::ifOut, 1, 5) : guarantee;
    stats::refuseBadGuarantee(int(numbers.size()), blockSize, guarantee, ifOut);
    const long long stake = line.isSet(option::stake)
                                ? stake_text::cents(option::stake.name, line.value(option::stake))
                                : 100;
    const QDate prizeDate = line.isSet(option::date) ? line.date(option::date) : QDate::currentDate();
    stats::prizeRatesFor(prizeDate);
    int wheels = 1;
    if (line.isSet(option::wheel))
        wheels = int(stats::playedWheels(line.wheels(option::wheel, {})).size());
    const int seconds = line.isSet(option::seconds) ? line.number(option::seconds, 1, 86400) : 10;

    stats::LottoSystem system;
    QString how;
    if (integral) {
        system = stats::integralSystem(numbers, blockSize);
        how = QStringLiteral("integral development");
    } else {
        ProgressBar bar(QStringLiteral("Searching for the fewest blocks"));
        stats::CoveringSearchOptions options;
        options.limit = std::chrono::seconds(seconds);
        options.progress = [&](const stats::CoveringProgress &progress) {
            bar.update(qint64(progress.seconds * 1000), qint64(seconds) * 1000);
        };
        const stats::ReducedSystem reduced = stats::findReducedSystem(numbers, blockSize, guarantee, ifOut, options);
        bar.finish();
        system = reduced.system;
        how = reduced.method == stats::ReductionMethod::Steiner    ? QStringLiteral("Steiner system")
              : reduced.method == stats::ReductionMethod::Integral ? QStringLiteral("integral development (no block can go)")
              : reduced.optimal ? QStringLiteral("reduced system, as small as the bound")
                                : QStringLiteral("reduced system found in %1 s").arg(seconds);
    }
    const stats::SystemProof proof = stats::proveSystem(system, guarantee, ifOut);
    if (!proof.proved())
        throw Error(QStringLiteral("the system built fails its own proof at %1").arg(stats::LottoSystem::blockText(proof.firstUnmet)));
    const bool csv = line.isSet(option::csv);
    QString blocks = csv ? QStringLiteral("block,numbers\n") : QString();
    for (std::size_t i = 0; i < system.blocks.size(); ++i) {
        blocks += csv ? QStringLiteral("%1,%2\n").arg(i + 1).arg(stats::LottoSystem::blockText(system.blocks[i]))
                      : stats::LottoSystem::blockText(system.blocks[i]) + QLatin1Char('\n');
    }
    console::write(blocks.toUtf8());
    const QString text = summary(system, proof, stake, wheels, prizeDate, how);
    if (csv)
        std::fputs(text.toUtf8().constData(), stderr);
    else
        console::write(text.toUtf8());
    return 0;
}

} // namespace quintavio
