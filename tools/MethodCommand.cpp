#include "tools/MethodCommand.h"

#include "stats/MethodFile.h"
#include "stats/MethodVariation.h"
#include "tools/MethodReport.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace quintavio {

namespace {

// A method file is a few lines; anything this large is not one.
constexpr qint64 kLargestMethodFile = 1 << 20;
// --vary checks each value over the whole history: a range a person would ask for.
constexpr long long kMostValues = 10000;

struct UsageError
{
    QString message;
};

struct Failure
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

struct Variation
{
    QString name;
    long long first = 0;
    long long last = 0;
};

// NAME=A..B, whole numbers A <= B.
Variation parseVariation(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z_]+)=(-?\\d{1,9})\\.\\.(-?\\d{1,9})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        throw UsageError{QStringLiteral("--vary \"%1\": write NAME=A..B, for instance k=1..90").arg(text)};
    Variation v{m.captured(1).toLower(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
    if (v.first > v.last)
        throw UsageError{QStringLiteral("--vary \"%1\": the first value comes after the last").arg(text)};
    if (v.last - v.first + 1 > kMostValues)
        throw UsageError{QStringLiteral("--vary \"%1\": %2 values; at most %3 can be checked")
                             .arg(text)
                             .arg(v.last - v.first + 1)
                             .arg(kMostValues)};
    return v;
}

const char kHelp[] =
    "Usage: quintavio-archive method FILE [--from DATE] [--until DATE] [--cases] [--csv]\n"
    "                                     [--vary NAME=A..B]\n"
    "\n"
    "Checks the method of FILE (a .qvm file) over the archive's draws: every draw of the\n"
    "period that is a case gives numbers, played for the method's sorte on its wheels for\n"
    "its colpi. Prints the closed cases (every colpo in the archive) and the open ones, the\n"
    "wins and their rate beside the rate a fair draw gives, the expected wins and z, the\n"
    "wins at each colpo beside the expected ones, and the same per decade. Alias: metodo.\n"
    "\n"
    "  --from DATE     First day of the cases (YYYY-MM-DD or YYYY/MM/DD). Default: the\n"
    "                  archive's first draw.\n"
    "  --until DATE    Last day of the cases, included. Their colpi run on after it.\n"
    "  --cases         List every case with its numbers and outcome.\n"
    "  --csv           date,numbers,status,colpo,hit_date,wheels: one line per case; with\n"
    "                  --vary, value,cases,wins,rate,chance_rate,expected,z,p,p_sidak.\n"
    "  --vary NAME=A..B  Check the method for every whole value of its name NAME from A to\n"
    "                  B and rank the values by z; the best z comes with its chance alone\n"
    "                  and as the best of that many values (Šidák).\n"
    "\n"
    "The file: one \"key: value\" per line, # starts a comment.\n"
    "  metodo: Diametrale di Bari\n"
    "  numeri: diam(BA1)          expressions, comma-separated (BA1 .. VE5, RN1 .. RN5,\n"
    "                             whole numbers, + - * ( ), diam dist fig cad, fuori 90)\n"
    "  sorte: estratto            estratto, ambo, terno, quaterna or cinquina\n"
    "  ruote: BA                  wheel codes or names, comma-separated, or TT\n"
    "  colpi: 9                   1 to 90\n"
    "  casi: BA                   optional: the wheels a case needs drawn\n"
    "  condizione: fig(BA1) = fig(NA1)   optional: = <> < > <= >=, joined by e and o\n"
    "  mese: 1                    optional: only the k-th draw of each month\n"
    "See the manual page quintavio-archive(1) for the conventions and the formulas.\n";

int check(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    QCommandLineParser parser;
    const QCommandLineOption fromOption(QStringLiteral("from"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption untilOption(QStringLiteral("until"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption casesOption(QStringLiteral("cases"));
    const QCommandLineOption csvOption(QStringLiteral("csv"));
    const QCommandLineOption varyOption(QStringLiteral("vary"), QString(), QStringLiteral("NAME=A..B"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({fromOption, untilOption, casesOption, csvOption, varyOption, helpOption});
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(helpOption)) {
        writeOut(QByteArray(kHelp));
        return 0;
    }
    // The first argument, the command, stands where the parser expects the program.
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        throw UsageError{files.isEmpty() ? QStringLiteral("a method FILE is needed")
                                         : QStringLiteral("one method FILE at a time")};
    stats::Period period;
    if (parser.isSet(fromOption))
        period.from = parseDate(QStringLiteral("from"), parser.value(fromOption));
    if (parser.isSet(untilOption))
        period.until = parseDate(QStringLiteral("until"), parser.value(untilOption));
    if (period.from.isValid() && period.until.isValid() && period.from > period.until)
        throw UsageError{QStringLiteral("--from %1 comes after --until %2")
                             .arg(period.from.toString(Qt::ISODate), period.until.toString(Qt::ISODate))};
    const bool varying = parser.isSet(varyOption);
    const Variation variation = varying ? parseVariation(parser.value(varyOption)) : Variation{};

    const QString path = files.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    if (!QFileInfo(path).isFile() || file.size() > kLargestMethodFile)
        throw Failure{QStringLiteral("%1 is not a method file (a text of at most 1 MiB)").arg(path)};
    const stats::MethodFile parsed = stats::MethodFile::parse(file.read(kLargestMethodFile + 1));
    if (!parsed.method)
        throw Failure{QStringLiteral("%1:%2:%3: %4")
                          .arg(path, QString::number(parsed.error.line), QString::number(parsed.error.column),
                               parsed.error.englishReason())};
    const stats::Method &method = *parsed.method;
    if (varying && method.variableName != variation.name)
        throw UsageError{method.variableName.isEmpty()
                             ? QStringLiteral("--vary %1: the method uses no name to vary").arg(variation.name)
                             : QStringLiteral("--vary %1: the method's name is %2").arg(variation.name, method.variableName)};
    if (!varying && !method.variableName.isEmpty())
        throw UsageError{QStringLiteral("%1:%2:%3: the method uses the name %4: give its values with --vary %4=A..B")
                             .arg(path, QString::number(method.variableLine), QString::number(method.variableColumn),
                                  method.variableName)};

    const ArchiveHistory history = readArchive();
    if (method.readsNationalWheel() && !history.hasNationalWheel)
        throw Failure{QStringLiteral("The archive has no national wheel (no table nazionale), which the method "
                                     "reads or plays. Importing the history again (\"quintavio-archive import "
                                     "FILE\") adds it.")};
    MethodReport::Heading heading{path, period.from, period.until};
    if (!history.draws.empty()) {
        if (!heading.from.isValid() || heading.from < history.draws.front().date)
            heading.from = history.draws.front().date;
        if (!heading.until.isValid() || heading.until > history.draws.back().date)
            heading.until = history.draws.back().date;
    }
    const bool csv = parser.isSet(csvOption);
    if (varying) {
        const stats::MethodVariation result =
            stats::MethodVariation::run(history.draws, method, period, variation.first, variation.last);
        writeOut(csv ? MethodReport::variationCsv(result) : MethodReport::variationText(method, heading, result).toUtf8());
        return 0;
    }
    const stats::MethodCheck result = stats::MethodCheck::run(history.draws, method, period);
    writeOut(csv ? MethodReport::casesCsv(result)
                 : MethodReport::text(method, heading, result, parser.isSet(casesOption)).toUtf8());
    return 0;
}

} // namespace

bool MethodCommand::handles(const QString &command)
{
    return command == QLatin1String("method") || command == QLatin1String("metodo");
}

int MethodCommand::run(const QStringList &arguments, const std::function<ArchiveHistory()> &readArchive)
{
    const QString command = arguments.value(0);
    try {
        return check(arguments, readArchive);
    } catch (const UsageError &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, e.message));
        err(QStringLiteral("Run \"quintavio-archive %1 --help\" for the usage.").arg(command));
        return 2;
    } catch (const Failure &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, e.message));
        return 1;
    } catch (const std::exception &e) {
        err(QStringLiteral("quintavio-archive %1: %2").arg(command, QString::fromUtf8(e.what())));
        return 1;
    }
}

QString MethodCommand::usage()
{
    return QStringLiteral(
        "  method FILE [--from DATE] [--until DATE] [--cases] [--csv] [--vary NAME=A..B]\n"
        "                Checks the method of a .qvm file over the history: cases, wins and\n"
        "                rate beside a fair draw's, z, the wins per colpo and per decade;\n"
        "                --vary ranks the values of its name by z. Alias: metodo. See\n"
        "                \"method --help\".\n");
}

} // namespace quintavio
