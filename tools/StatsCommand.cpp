#include "tools/StatsCommand.h"

#include "common/Wheels.h"
#include "stats/Combination.h"
#include "stats/Delays.h"
#include "stats/ForecastCheck.h"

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

const char kDelaysHelp[] =
    "Usage: quintavio-archive delays [--wheel CODE]... [--from DATE] [--until DATE] [--ambi]\n"
    "                                [--top N] [--csv] [COMBINATION]...\n"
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
    "  --csv         wheel,combination,delay,max_delay,frequency,last_date\n"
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
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({wheelOption, fromOption, untilOption, ambiOption, topOption, csvOption, helpOption});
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
    QByteArray out;
    if (csv)
        out += "wheel,combination,delay,max_delay,frequency,last_date\n";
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
        if (csv) {
            out.reserve(out.size() + qsizetype(shown) * 40);
            for (std::size_t r = 0; r < shown; ++r)
                appendCsvRow(out, code, result.rows[r]);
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
        int width = int(qstrlen("Combination"));
        for (std::size_t r = 0; r < shown; ++r)
            width = std::max(width, int(result.rows[r].combination.text().size()));
        out += QStringLiteral("%1  %2  %3  %4  %5\n")
                   .arg(QStringLiteral("Combination"), -width)
                   .arg(QStringLiteral("Delay"), 6)
                   .arg(QStringLiteral("Max delay"), 9)
                   .arg(QStringLiteral("Frequency"), 9)
                   .arg(QStringLiteral("Last date"))
                   .toUtf8();
        for (std::size_t r = 0; r < shown; ++r) {
            const stats::DelayFigures &f = result.rows[r];
            out += QStringLiteral("%1  %2  %3  %4  %5\n")
                       .arg(f.combination.text(), -width)
                       .arg(f.delay, 6)
                       .arg(f.maxDelay, 9)
                       .arg(f.frequency, 9)
                       .arg(f.lastDate.isValid() ? f.lastDate.toString(Qt::ISODate) : QStringLiteral("never"))
                       .toUtf8();
        }
        writeOut(out);
        out.clear();
    }
    return 0;
}

// ---- verify ----

const char kVerifyHelp[] =
    "Usage: quintavio-archive verify --after DATE --draws N [--wheel CODE]... [--all]\n"
    "                                [--stake EUR] [--csv] NUMBER...\n"
    "\n"
    "Follows a forecast of 1 to 10 numbers through the N draws (colpi) after DATE and says,\n"
    "for each sorte from estratto up to the count of numbers (at most cinquina), whether it\n"
    "was won, at which colpo and on which wheels, lost, or still open.\n"
    "\n"
    "  --after DATE  The forecast starts with the first draw after this day.\n"
    "  --draws N     How many colpi to follow. A colpo is a draw in which any of the wheels\n"
    "                played was drawn; a wheel dated a day apart belongs to its draw.\n"
    "  --wheel CODE  BA CA FI GE MI NA PA RM TO VE, RN or TT (Tutte, the ten). May be\n"
    "                repeated. Default: TT.\n"
    "  --all         Every hit within the N colpi, not only the first of each sorte.\n"
    "  --stake EUR   The gross win per the official multipliers for this stake on each sorte.\n"
    "  --csv         sorte,status,colpo,date,wheels,numbers,checked (and win with --stake)\n";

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
    const QCommandLineOption drawsOption(QStringLiteral("draws"), QString(), QStringLiteral("N"));
    const QCommandLineOption wheelOption(QStringLiteral("wheel"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption allOption(QStringLiteral("all"));
    const QCommandLineOption stakeOption(QStringLiteral("stake"), QString(), QStringLiteral("EUR"));
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({afterOption, drawsOption, wheelOption, allOption, stakeOption, csvOption, helpOption});
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(helpOption)) {
        writeOut(QByteArray(kVerifyHelp));
        return 0;
    }

    stats::Forecast forecast;
    if (!parser.isSet(afterOption))
        throw UsageError{QStringLiteral("--after DATE is needed: the forecast starts after that day")};
    forecast.after = parseDate(QStringLiteral("after"), parser.value(afterOption));
    if (!parser.isSet(drawsOption))
        throw UsageError{QStringLiteral("--draws N is needed: how many draws to follow the forecast for")};
    forecast.draws = parsePositive(QStringLiteral("draws"), parser.value(drawsOption));
    forecast.wheels = parseWheels(parser.values(wheelOption), {stats::kTutte});
    for (const QString &argument : parser.positionalArguments()) {
        QString why;
        const std::optional<std::vector<int>> numbers = stats::Combination::parseNumbers(argument, &why);
        if (!numbers)
            throw UsageError{why};
        forecast.numbers.insert(forecast.numbers.end(), numbers->begin(), numbers->end());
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

    QString out;
    if (parser.isSet(csvOption)) {
        out += QStringLiteral("sorte,status,colpo,date,wheels,numbers,checked");
        out += staked ? QStringLiteral(",win\n") : QStringLiteral("\n");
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
                out += staked ? QLatin1Char(',') + euros(win(sorte.sorte, hit)) + QLatin1Char('\n')
                              : QStringLiteral("\n");
            }
            if (sorte.status != stats::SorteStatus::Won) {
                out += QStringLiteral("%1,%2,,,,,%3")
                           .arg(name,
                                sorte.status == stats::SorteStatus::Lost ? QStringLiteral("lost") : QStringLiteral("open"))
                           .arg(outcome.checked);
                out += staked ? QStringLiteral(",0.00\n") : QStringLiteral("\n");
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
    out += QStringLiteral("Forecast %1 on %2%3, %4 draws after %5\n")
               .arg(joined(sorted, QLatin1Char(' ')), tutte ? QStringLiteral("Tutte: ") : QString(),
                    codes.join(QLatin1Char(' ')))
               .arg(forecast.draws)
               .arg(forecast.after.toString(Qt::ISODate));
    if (outcome.checked == 0)
        out += QStringLiteral("The archive holds no draw after %1 on these wheels.\n")
                   .arg(forecast.after.toString(Qt::ISODate));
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
    }
    writeOut(out.toUtf8());
    return 0;
}

} // namespace

bool StatsCommand::handles(const QString &command)
{
    return command == QLatin1String("delays") || command == QLatin1String("verify");
}

int StatsCommand::run(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    const QString command = arguments.value(0);
    try {
        if (command == QLatin1String("delays"))
            return delays(arguments, readArchive);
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
        "  delays [--wheel CODE]... [--from DATE] [--until DATE] [--ambi] [--top N] [--csv]\n"
        "         [COMBINATION]...\n"
        "                Delay, maximum delay, frequency and last date of numbers (or ambi,\n"
        "                terni ...) per wheel, the longest delay first. Wheels BA .. VE, RN\n"
        "                (national) and TT (Tutte). See \"delays --help\".\n"
        "  verify --after DATE --draws N [--wheel CODE]... [--all] [--stake EUR] [--csv]\n"
        "         NUMBER...\n"
        "                Follows a forecast of 1 to 10 numbers through the N draws after\n"
        "                DATE: each sorte won (colpo, date, wheels), lost or open. See\n"
        "                \"verify --help\".\n");
}

} // namespace quintavio
