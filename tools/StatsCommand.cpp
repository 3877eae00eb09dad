#include "tools/StatsCommand.h"

#include "common/Wheels.h"
#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/FairDraw.h"
#include "stats/ForecastCheck.h"
#include "stats/LeaderDelay.h"
#include "stats/PeriodCounts.h"
#include "stats/WinChance.h"
#include "tools/ChanceText.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <charconv>
#include <cstdio>
#include <optional>

namespace quintavio {

namespace {

// Bad arguments: the message, exit status 2.
struct UsageError
{
    QString message;
};

// The archive cannot serve the command: the message, exit status 1.
struct ArchiveProblem
{
    QString message;
};

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void err(const QString &text)
{
    std::fflush(stdout);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// "2023-01-24" or "2023/01/24"; a date that does not exist is refused.
QDate parseDate(const QString &option, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        throw UsageError{QStringLiteral("--%1 \"%2\" is not a date: write YYYY-MM-DD or YYYY/MM/DD").arg(option, text)};
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid())
        throw UsageError{QStringLiteral("--%1 \"%2\": there is no such date").arg(option, text)};
    return date;
}

int parsePositive(const QString &option, const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw UsageError{QStringLiteral("--%1 \"%2\" is not a positive whole number").arg(option, text)};
    return n;
}

// The wheels asked, each once, in the order given; `fallback` when none.
std::vector<int> parseWheels(const QStringList &codes, const std::vector<int> &fallback)
{
    std::vector<int> wheels;
    for (const QString &code : codes) {
        const int wheel = stats::wheelFromCode(code.trimmed());
        if (wheel < 0)
            throw UsageError{QStringLiteral("unknown wheel \"%1\": the wheels are BA CA FI GE MI NA PA RM TO VE, "
                                            "RN (the national wheel) and TT (Tutte, the ten)")
                                 .arg(code)};
        if (std::find(wheels.begin(), wheels.end(), wheel) == wheels.end())
            wheels.push_back(wheel);
    }
    return wheels.empty() ? fallback : wheels;
}

QString hint(const QString &command)
{
    return QStringLiteral("Run \"quintavio-archive %1 --help\" for the usage.").arg(command);
}

ArchiveHistory readChecked(const std::function<ArchiveHistory()> &readArchive, const std::vector<int> &wheels)
{
    ArchiveHistory history = readArchive();
    const bool wantsNational = std::find(wheels.begin(), wheels.end(), stats::kNationalWheel) != wheels.end();
    if (wantsNational && !history.hasNationalWheel)
        throw ArchiveProblem{QStringLiteral("The archive has no national wheel (no table nazionale). Importing "
                                            "the history again (\"quintavio-archive import FILE\") adds it.")};
    return history;
}

// ---- delays ----

// Appends the decimal digits of a non-negative number.
char *putNumber(char *at, int n)
{
    return std::to_chars(at, at + 12, n).ptr;
}

// One CSV row, written by hand: the whole ambi table is 48,000 rows.
void appendCsvRow(QByteArray &out, const QByteArray &code, const stats::DelayFigures &f)
{
    char line[96];
    char *at = std::copy(code.begin(), code.end(), line);
    *at++ = ',';
    for (int i = 0; i < f.combination.size(); ++i) {
        if (i > 0)
            *at++ = '-';
        at = putNumber(at, f.combination.at(i));
    }
    for (int value : {f.delay, f.maxDelay, f.frequency}) {
        *at++ = ',';
        at = putNumber(at, value);
    }
    *at++ = ',';
    if (f.lastDate.isValid()) {
        int year = 0, month = 0, day = 0;
        f.lastDate.getDate(&year, &month, &day);
        at += std::snprintf(at, 16, "%04d-%02d-%02d", year, month, day);
    }
    *at++ = '\n';
    out.append(line, at - line);
}

// What a fair draw gives beside one row of delays: the chance of its delay, its expected
// frequency and the frequency's z.
struct RowChance
{
    double delayChance = 0;
    stats::Expectation frequency;
};

RowChance rowChance(const stats::DelayFigures &f, int wheel, const stats::PeriodCounts &counts)
{
    const int sorte = f.combination.size();
    return {stats::delayChance(sorte, f.delay, stats::wheelsTogether(wheel)),
            stats::expectedFrequency(sorte, counts.draws)};
}

void appendCsvChance(QByteArray &out, const RowChance &chance, int frequency)
{
    out.chop(1); // the row's newline
    out += ',' + chance_text::csvChance(chance.delayChance).toLatin1() + ','
           + chance_text::csvFixed(chance.frequency.expected).toLatin1() + ','
           + chance_text::csvFixed(chance.frequency.z(frequency)).toLatin1() + '\n';
}

const char kDelaysHelp[] =
    "Usage: quintavio-archive delays [--wheel CODE]... [--from DATE] [--until DATE] [--ambi]\n"
    "                                [--top N] [--chance] [--csv] [COMBINATION]...\n"
    "\n"
    "Delay, maximum delay, frequency and last date of numbers, ambi, terni ... on each wheel\n"
    "asked, over the draws of the period, the longest delay first.\n"
    "\n"
    "  --wheel CODE  BA CA FI GE MI NA PA RM TO VE, RN (the national wheel) or TT (Tutte: the\n"
    "                ten together, a draw counted once). May be repeated. Default: each of\n"
    "                the ten.\n"
    "  --from DATE   First day of the period (YYYY-MM-DD or YYYY/MM/DD). Default: the\n"
    "                archive's first draw.\n"
    "  --until DATE  Last day of the period, included. Default: the archive's last draw.\n"
    "  --ambi        All 4005 ambi instead of all 90 numbers.\n"
    "  --top N       Only the first N rows of each wheel.\n"
    "  --chance      Beside each figure what a fair draw gives: the chance of such a delay\n"
    "                (\"1 in X\"), the expected frequency and its z; in each wheel's heading\n"
    "                the numbers' uniformity (chi-square x 89/85 and its p-value).\n"
    "  --csv         wheel,combination,delay,max_delay,frequency,last_date\n"
    "                (and p_delay,expected,z with --chance)\n"
    "  COMBINATION   A number (53), an ambo (25-90), a terno (1-2-3) ... up to five numbers.\n"
    "\n"
    "Delay: the wheel's draws in the period since the combination last came out (0 when it\n"
    "came out in the last one; all the wheel's draws when it never did). Draws in which the\n"
    "wheel was not drawn do not count. Newspapers' \"colpi\" are the delay plus one.\n";

int delays(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    QCommandLineParser parser;
    const QCommandLineOption wheelOption(QStringLiteral("wheel"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption fromOption(QStringLiteral("from"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption untilOption(QStringLiteral("until"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption ambiOption(QStringLiteral("ambi"));
    const QCommandLineOption topOption(QStringLiteral("top"), QString(), QStringLiteral("N"));
    const QCommandLineOption chanceOption(QStringLiteral("chance"));
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({wheelOption, fromOption, untilOption, ambiOption, topOption, chanceOption, csvOption,
                       helpOption});
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(helpOption)) {
        writeOut(QByteArray(kDelaysHelp));
        return 0;
    }

    std::vector<int> tenWheels;
    for (int w = 0; w < wheelCount; ++w)
        tenWheels.push_back(w);
    const std::vector<int> wheels = parseWheels(parser.values(wheelOption), tenWheels);
    stats::Period period;
    if (parser.isSet(fromOption))
        period.from = parseDate(QStringLiteral("from"), parser.value(fromOption));
    if (parser.isSet(untilOption))
        period.until = parseDate(QStringLiteral("until"), parser.value(untilOption));
    if (period.from.isValid() && period.until.isValid() && period.from > period.until)
        throw UsageError{QStringLiteral("--from %1 comes after --until %2")
                             .arg(period.from.toString(Qt::ISODate), period.until.toString(Qt::ISODate))};
    const int top = parser.isSet(topOption) ? parsePositive(QStringLiteral("top"), parser.value(topOption)) : -1;

    std::vector<stats::Combination> combinations;
    for (const QString &text : parser.positionalArguments()) {
        QString why;
        const std::optional<stats::Combination> c = stats::Combination::parse(text, &why);
        if (!c)
            throw UsageError{why};
        if (std::find(combinations.begin(), combinations.end(), *c) == combinations.end())
            combinations.push_back(*c);
    }
    if (!combinations.empty() && parser.isSet(ambiOption))
        throw UsageError{QStringLiteral("--ambi asks for all the ambi: give either --ambi or combinations")};
    if (combinations.empty())
        combinations = stats::Combination::all(parser.isSet(ambiOption) ? 2 : 1);

    const ArchiveHistory history = readChecked(readArchive, wheels);
    const bool csv = parser.isSet(csvOption);
    const bool chance = parser.isSet(chanceOption);
    QByteArray out;
    if (csv)
        out += chance ? "wheel,combination,delay,max_delay,frequency,last_date,p_delay,expected,z\n"
                      : "wheel,combination,delay,max_delay,frequency,last_date\n";
    // The period as shown: the archive's first and last draw where the user set no bound.
    const QDate shownFrom = period.from.isValid() ? period.from
                            : history.draws.empty() ? QDate() : history.draws.front().date;
    const QDate shownUntil = period.until.isValid() ? period.until
                             : history.draws.empty() ? QDate() : history.draws.back().date;

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const int wheel = wheels[i];
        const stats::WheelDelays result = stats::computeDelays(history.draws, wheel, period, combinations);
        const std::size_t shown = top < 0 ? result.rows.size() : std::min(result.rows.size(), std::size_t(top));
        const QByteArray code = stats::wheelCode(wheel).toLatin1();
        const stats::PeriodCounts counts = chance ? stats::countPeriod(history.draws, wheel, period) : stats::PeriodCounts();
        if (csv) {
            out.reserve(out.size() + qsizetype(shown) * (chance ? 64 : 40));
            for (std::size_t r = 0; r < shown; ++r) {
                appendCsvRow(out, code, result.rows[r]);
                if (chance)
                    appendCsvChance(out, rowChance(result.rows[r], wheel, counts), result.rows[r].frequency);
            }
            writeOut(out);
            out.clear();
            continue;
        }
        if (i > 0)
            out += '\n';
        out += QStringLiteral("%1 %2: %3 to %4, %5 draws of the wheel\n")
                   .arg(QString::fromLatin1(code), stats::wheelName(wheel), shownFrom.toString(Qt::ISODate),
                        shownUntil.toString(Qt::ISODate))
                   .arg(result.draws)
                   .toUtf8();
        if (chance)
            out += QStringLiteral("Uniformity of the numbers%1: %2\n")
                       .arg(wheel == stats::kTutte ? QStringLiteral(" (times out on the ten)") : QString(),
                            chance_text::uniformityText(stats::uniformity(counts.timesOut)))
                       .toUtf8();
        int width = int(qstrlen("Combination"));
        for (std::size_t r = 0; r < shown; ++r)
            width = std::max(width, int(result.rows[r].combination.text().size()));
        QString titles = QStringLiteral("%1  %2  %3  %4  %5")
                             .arg(QStringLiteral("Combination"), -width)
                             .arg(QStringLiteral("Delay"), 6)
                             .arg(QStringLiteral("Max delay"), 9)
                             .arg(QStringLiteral("Frequency"), 9)
                             .arg(QStringLiteral("Last date"), chance ? -10 : 0);
        if (chance)
            titles += QStringLiteral("  %1  %2  %3").arg(QStringLiteral("Chance of the delay"), -19).arg(QStringLiteral("Expected"), 8).arg(QStringLiteral("z"), 6);
        out += titles.toUtf8() + '\n';
        for (std::size_t r = 0; r < shown; ++r) {
            const stats::DelayFigures &f = result.rows[r];
            QString row = QStringLiteral("%1  %2  %3  %4  %5")
                              .arg(f.combination.text(), -width)
                              .arg(f.delay, 6)
                              .arg(f.maxDelay, 9)
                              .arg(f.frequency, 9)
                              .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("never"),
                                   chance ? -10 : 0);
            if (chance) {
                const RowChance c = rowChance(f, wheel, counts);
                row += QStringLiteral("  %1  %2  %3")
                           .arg(chance_text::oneIn(c.delayChance), -19)
                           .arg(chance_text::csvFixed(c.frequency.expected), 8)
                           .arg(chance_text::csvFixed(c.frequency.z(f.frequency)), 6);
            }
            out += row.toUtf8() + '\n';
        }
        writeOut(out);
        out.clear();
    }
    return 0;
}

// ---- verify ----

const char kVerifyHelp[] =
    "Usage: quintavio-archive verify (--after DATE | --from DATE) --draws N [--wheel CODE]...\n"
    "                                [--all] [--stake EUR] [--chance] [--csv] NUMBER...\n"
    "\n"
    "Follows a forecast of 1 to 10 numbers through the N draws (colpi) after DATE and says,\n"
    "for each sorte from estratto up to the count of numbers (at most cinquina), whether it\n"
    "was won, at which colpo and on which wheels, lost, or still open. The first line names\n"
    "the date of colpo 1.\n"
    "\n"
    "  --after DATE  The forecast starts with the first draw after this day.\n"
    "  --from DATE   The forecast starts with the draw of this day (or the first after it).\n"
    "  --draws N     How many colpi to follow. A colpo is a draw in which any of the wheels\n"
    "                played was drawn; a wheel dated a day apart belongs to its draw.\n"
    "  --wheel CODE  BA CA FI GE MI NA PA RM TO VE, RN or TT (Tutte, the ten). May be\n"
    "                repeated. Default: TT.\n"
    "  --all         Every hit within the N colpi, not only the first of each sorte.\n"
    "  --stake EUR   The gross win per the official multipliers for this stake on each sorte,\n"
    "                and the totals: staked (the stake on each sorte for every colpo played\n"
    "                until it is won, or every colpo with --all), gross win and net.\n"
    "  --chance      Beside each sorte the chance a fair draw gives of winning it within the\n"
    "                N colpi on the wheels played.\n"
    "  --csv         sorte,status,colpo,date,wheels,numbers,checked (then win with --stake,\n"
    "                chance with --chance)\n";

// Euros with at most two decimals ("1", "0.50", "2,5") in cents.
long long parseStake(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    long long cents = 0;
    if (m.hasMatch()) {
        QString decimals = m.captured(2);
        while (decimals.size() < 2)
            decimals += QLatin1Char('0');
        cents = m.captured(1).toLongLong() * 100 + decimals.toLongLong();
    }
    if (cents < 1 || cents > 1000000)
        throw UsageError{QStringLiteral("--stake \"%1\" is not an amount of euros from 0.01 to 10000 (at most two "
                                        "decimals)")
                             .arg(text)};
    return cents;
}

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

int verify(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    QCommandLineParser parser;
    const QCommandLineOption afterOption(QStringLiteral("after"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption fromOption(QStringLiteral("from"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption drawsOption(QStringLiteral("draws"), QString(), QStringLiteral("N"));
    const QCommandLineOption wheelOption(QStringLiteral("wheel"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption allOption(QStringLiteral("all"));
    const QCommandLineOption stakeOption(QStringLiteral("stake"), QString(), QStringLiteral("EUR"));
    const QCommandLineOption chanceOption(QStringLiteral("chance"));
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({afterOption, fromOption, drawsOption, wheelOption, allOption, stakeOption, chanceOption,
                       csvOption, helpOption});
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(helpOption)) {
        writeOut(QByteArray(kVerifyHelp));
        return 0;
    }

    stats::Forecast forecast;
    const bool fromDay = parser.isSet(fromOption);
    if (fromDay && parser.isSet(afterOption))
        throw UsageError{QStringLiteral("give either --after DATE (the draws after that day) or --from DATE (from "
                                        "the draw of that day)")};
    if (!fromDay && !parser.isSet(afterOption))
        throw UsageError{QStringLiteral("--after DATE is needed, or --from DATE: the forecast starts after (or on) "
                                        "that day")};
    // From a day: after the day before, so that the draw of the day is colpo 1.
    const QDate start = fromDay ? parseDate(QStringLiteral("from"), parser.value(fromOption))
                                : parseDate(QStringLiteral("after"), parser.value(afterOption));
    forecast.after = fromDay ? start.addDays(-1) : start;
    if (!parser.isSet(drawsOption))
        throw UsageError{QStringLiteral("--draws N is needed: how many draws to follow the forecast for")};
    forecast.draws = parsePositive(QStringLiteral("draws"), parser.value(drawsOption));
    forecast.wheels = parseWheels(parser.values(wheelOption), {stats::kTutte});
    static const QRegularExpression separators(QStringLiteral("[-, ]"));
    for (const QString &argument : parser.positionalArguments()) {
        for (const QString &part : argument.split(separators, Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.toInt(&ok);
            if (!ok || n < 1 || n > highestNumber)
                throw UsageError{QStringLiteral("\"%1\" is not a number from 1 to 90").arg(part)};
            forecast.numbers.push_back(n);
        }
    }
    if (const QString why = stats::forecastError(forecast); !why.isEmpty())
        throw UsageError{why};
    const bool staked = parser.isSet(stakeOption);
    const long long stake = staked ? parseStake(parser.value(stakeOption)) : 0;

    const ArchiveHistory history = readChecked(readArchive, stats::playedWheels(forecast.wheels));
    const bool all = parser.isSet(allOption);
    const stats::ForecastOutcome outcome = stats::checkForecast(history.draws, forecast, all);
    const int numbersPlayed = int(forecast.numbers.size());
    const int wheelsPlayed = int(outcome.wheels.size());
    auto win = [&](int sorte, const stats::SorteHit &hit) {
        return stats::grossWinCents(sorte, stake, numbersPlayed, wheelsPlayed, hit.combinationsOut(sorte));
    };
    const bool withChance = parser.isSet(chanceOption);
    // A fair draw's chance of winning the sorte within the N colpi on the wheels played.
    auto winChance = [&](int sorte) {
        return stats::winChanceWithin(stats::sorteWinChance(numbersPlayed, sorte), wheelsPlayed, forecast.draws);
    };

    QString out;
    if (parser.isSet(csvOption)) {
        out += QStringLiteral("sorte,status,colpo,date,wheels,numbers,checked");
        out += staked ? QStringLiteral(",win") : QString();
        out += withChance ? QStringLiteral(",chance\n") : QStringLiteral("\n");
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
                out += staked ? QLatin1Char(',') + euros(win(sorte.sorte, hit)) : QString();
                out += withChance ? QLatin1Char(',') + chance_text::csvChance(winChance(sorte.sorte)) + QLatin1Char('\n')
                                  : QStringLiteral("\n");
            }
            if (sorte.status != stats::SorteStatus::Won) {
                out += QStringLiteral("%1,%2,,,,,%3")
                           .arg(name,
                                sorte.status == stats::SorteStatus::Lost ? QStringLiteral("lost") : QStringLiteral("open"))
                           .arg(outcome.checked);
                out += staked ? QStringLiteral(",0.00") : QString();
                out += withChance ? QLatin1Char(',') + chance_text::csvChance(winChance(sorte.sorte)) + QLatin1Char('\n')
                                  : QStringLiteral("\n");
            }
        }
        writeOut(out.toUtf8());
        return 0;
    }

    QStringList codes;
    for (int w : outcome.wheels)
        codes << stats::wheelCode(w);
    const bool tutte = std::find(forecast.wheels.begin(), forecast.wheels.end(), stats::kTutte) != forecast.wheels.end();
    std::vector<int> sorted = forecast.numbers;
    std::sort(sorted.begin(), sorted.end());
    const QString startText = (fromDay ? QStringLiteral("from %1") : QStringLiteral("after %1"))
                                  .arg(start.toString(Qt::ISODate));
    out += QStringLiteral("Forecast %1 on %2%3, %4 draws %5: %6\n")
               .arg(joined(sorted, QLatin1Char(' ')), tutte ? QStringLiteral("Tutte: ") : QString(),
                    codes.join(QLatin1Char(' ')))
               .arg(forecast.draws)
               .arg(startText,
                    outcome.firstChecked.isValid()
                        ? QStringLiteral("colpo 1 is the draw of %1").arg(outcome.firstChecked.toString(Qt::ISODate))
                        : QStringLiteral("no colpo yet"));
    if (outcome.checked == 0)
        out += QStringLiteral("The archive holds no draw %1 on these wheels.\n").arg(startText);
    else
        out += QStringLiteral("Draws checked: %1 of %2, up to %3.\n")
                   .arg(outcome.checked)
                   .arg(forecast.draws)
                   .arg(outcome.lastChecked.toString(Qt::ISODate));
    if (staked)
        out += QStringLiteral("Stake: %1 EUR on each sorte; gross wins per the official multipliers.\n").arg(euros(stake));
    out += QLatin1Char('\n');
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
            out += QStringLiteral("%1  won at colpo %2, %3: %4").arg(name).arg(hit.colpo).arg(hit.date().toString(Qt::ISODate), wheels.join(QStringLiteral(", ")));
            if (staked)
                out += QStringLiteral("  win %1 EUR").arg(euros(win(sorte.sorte, hit)));
            out += QLatin1Char('\n');
        }
        if (sorte.status == stats::SorteStatus::Lost)
            out += QStringLiteral("%1  lost: not out in %2 draws\n").arg(name).arg(outcome.checked);
        else if (sorte.status == stats::SorteStatus::Open)
            out += QStringLiteral("%1  open: not out in the %2 draws the archive holds so far\n").arg(name).arg(outcome.checked);
        if (withChance) {
            const double p = winChance(sorte.sorte);
            out += QStringLiteral("%1  a fair draw wins it within %2 colpi on %3 wheel%4 %5% of the time%6\n")
                       .arg(QString(), -9)
                       .arg(forecast.draws)
                       .arg(wheelsPlayed)
                       .arg(wheelsPlayed == 1 ? QString() : QStringLiteral("s"))
                       .arg(100 * p, 0, 'f', 2)
                       .arg(p < 0.1 ? QStringLiteral(" (%1)").arg(chance_text::oneIn(p)) : QString());
        }
    }
    if (staked) {
        long long stakedCents = 0;
        long long grossCents = 0;
        QStringList colpi;
        for (const stats::SorteOutcome &sorte : outcome.sorti) {
            const int played = stats::colpiPlayed(sorte, outcome.checked, all);
            stakedCents += stake * played;
            colpi << QStringLiteral("%1 %2").arg(stats::sorteName(sorte.sorte)).arg(played);
            for (const stats::SorteHit &hit : sorte.hits)
                grossCents += win(sorte.sorte, hit);
        }
        const long long net = grossCents - stakedCents;
        out += QStringLiteral("\nStaked: %1 EUR (%2 EUR on each sorte for each colpo played%3; colpi: %4)\n")
                   .arg(euros(stakedCents), euros(stake),
                        all ? QString() : QStringLiteral(" until it is won"), colpi.join(QStringLiteral(", ")));
        out += QStringLiteral("Gross win: %1 EUR. Net: %2%3 EUR.\n")
                   .arg(euros(grossCents), net < 0 ? QStringLiteral("-") : QStringLiteral("+"), euros(std::abs(net)));
    }
    writeOut(out.toUtf8());
    return 0;
}

// ---- chance ----

const char kChanceHelp[] =
    "Usage: quintavio-archive chance --leader D [--leader D]... [--wheel CODE] [--csv]\n"
    "       quintavio-archive chance --delay D [--sorte S] [--wheel CODE] [--csv]\n"
    "\n"
    "What a fair draw gives, without reading the archive.\n"
    "\n"
    "  --leader D    The capolista: the chance that the longest current delay among the 90\n"
    "                numbers of one wheel (or of Tutte) is at least D, the percentile of D,\n"
    "                and the distribution's mean, median and percentiles. May be repeated.\n"
    "  --delay D     The chance that a given combination is absent at least D draws running:\n"
    "                q^D on one wheel, q^(10 D) on Tutte, with q = 1 - C(5,S) / C(90,S).\n"
    "  --sorte S     The combination's size for --delay: 1 (a number, the default) to 5.\n"
    "  --wheel CODE  Any one wheel (BA .. VE, RN: all alike) or TT for Tutte. Default: one\n"
    "                wheel.\n"
    "  --csv         wheel,delay,probability,mean for --leader (wheel 1 for any one wheel,\n"
    "                TT for Tutte); wheel,sorte,delay,probability for --delay.\n";

int chance(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption leaderOption(QStringLiteral("leader"), QString(), QStringLiteral("D"));
    const QCommandLineOption delayOption(QStringLiteral("delay"), QString(), QStringLiteral("D"));
    const QCommandLineOption sorteOption(QStringLiteral("sorte"), QString(), QStringLiteral("S"));
    const QCommandLineOption wheelOption(QStringLiteral("wheel"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({leaderOption, delayOption, sorteOption, wheelOption, csvOption, helpOption});
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(helpOption)) {
        writeOut(QByteArray(kChanceHelp));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("unexpected \"%1\"").arg(parser.positionalArguments().first())};
    const bool leader = parser.isSet(leaderOption);
    if (leader == parser.isSet(delayOption))
        throw UsageError{QStringLiteral("give either --leader D (the capolista) or --delay D (one combination)")};
    if (parser.isSet(sorteOption) && leader)
        throw UsageError{QStringLiteral("--sorte goes with --delay: the capolista is a number")};
    const QStringList wheelCodes = parser.values(wheelOption);
    if (wheelCodes.size() > 1)
        throw UsageError{QStringLiteral("one --wheel at a time: any one wheel or TT")};
    const bool tutte = parseWheels(wheelCodes, {0}).front() == stats::kTutte;
    const int wheels = tutte ? wheelCount : 1;
    auto nonNegative = [](const QString &option, const QString &text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0)
            throw UsageError{QStringLiteral("--%1 \"%2\" is not a whole number of draws").arg(option, text)};
        return n;
    };
    const bool csv = parser.isSet(csvOption);
    const QString wheelText = tutte ? QStringLiteral("TT") : QStringLiteral("1");
    QString out;

    if (!leader) {
        const int delay = nonNegative(QStringLiteral("delay"), parser.value(delayOption));
        int sorte = 1;
        if (parser.isSet(sorteOption)) {
            sorte = parser.value(sorteOption).toInt();
            if (sorte < 1 || sorte > numbersPerWheel)
                throw UsageError{QStringLiteral("--sorte \"%1\" is not from 1 (estratto) to 5 (cinquina)")
                                     .arg(parser.value(sorteOption))};
        }
        const double p = stats::delayChance(sorte, delay, wheels);
        if (csv) {
            out = QStringLiteral("wheel,sorte,delay,probability\n%1,%2,%3,%4\n")
                      .arg(wheelText)
                      .arg(sorte)
                      .arg(delay)
                      .arg(chance_text::csvChance(p));
        } else {
            out = QStringLiteral("A given %1 absent at least %2 draws running on %3 under a fair draw: %4 (%5)\n")
                      .arg(sorte == 1 ? QStringLiteral("number") : stats::sorteName(sorte))
                      .arg(delay)
                      .arg(tutte ? QStringLiteral("Tutte") : QStringLiteral("one wheel"))
                      .arg(QString::number(p, 'g', 4), chance_text::oneIn(p));
        }
        writeOut(out.toUtf8());
        return 0;
    }

    std::vector<int> delays;
    for (const QString &text : parser.values(leaderOption))
        delays.push_back(nonNegative(QStringLiteral("leader"), text));
    const stats::LeaderDelay distribution(wheels);
    if (csv) {
        out = QStringLiteral("wheel,delay,probability,mean\n");
        for (int d : delays)
            out += QStringLiteral("%1,%2,%3,%4\n")
                       .arg(wheelText)
                       .arg(d)
                       .arg(chance_text::csvChance(distribution.atLeast(d)))
                       .arg(distribution.mean(), 0, 'f', 2);
        writeOut(out.toUtf8());
        return 0;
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
    writeOut(out.toUtf8());
    return 0;
}

} // namespace

bool StatsCommand::handles(const QString &command)
{
    return command == QLatin1String("delays") || command == QLatin1String("verify")
           || command == QLatin1String("chance");
}

int StatsCommand::run(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    const QString command = arguments.value(0);
    try {
        if (command == QLatin1String("delays"))
            return delays(arguments, readArchive);
        if (command == QLatin1String("chance"))
            return chance(arguments);
        return verify(arguments, readArchive);
    } catch (const UsageError &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, e.message));
        err(hint(command));
        return 2;
    } catch (const ArchiveProblem &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, e.message));
        return 1;
    } catch (const std::exception &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, QString::fromUtf8(e.what())));
        return 1;
    }
}

QString StatsCommand::usage()
{
    return QStringLiteral(
        "  delays [--wheel CODE]... [--from DATE] [--until DATE] [--ambi] [--top N] [--chance]\n"
        "         [--csv] [COMBINATION]...\n"
        "                Delay, maximum delay, frequency and last date of numbers (or ambi,\n"
        "                terni ...) per wheel, the longest delay first; with --chance what a\n"
        "                fair draw gives beside them. Wheels BA .. VE, RN (national) and TT\n"
        "                (Tutte). See \"delays --help\".\n"
        "  verify (--after DATE | --from DATE) --draws N [--wheel CODE]... [--all]\n"
        "         [--stake EUR] [--chance] [--csv] NUMBER...\n"
        "                Follows a forecast of 1 to 10 numbers through the N draws after\n"
        "                DATE: each sorte won (colpo, date, wheels), lost or open. See\n"
        "                \"verify --help\".\n"
        "  chance (--leader D | --delay D [--sorte S]) [--wheel CODE] [--csv]\n"
        "                What a fair draw gives: the chance of a capolista of D or more on\n"
        "                one wheel or Tutte, with the mean; the chance of a delay of D. See\n"
        "                \"chance --help\".\n");
}

} // namespace quintavio
