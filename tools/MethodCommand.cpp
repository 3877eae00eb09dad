#include "tools/MethodCommand.h"

#include "common/InputError.h"
#include "stats/MethodFile.h"
#include "stats/MethodVariation.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/MethodReport.h"
#include "tools/StatsArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quintavio {

namespace {

// The options of `method`, each declared once: the declaration lists them, run() reads them.
// The period is the cases' own, worded for them.
namespace option {
const Command::Option from{.name = QStringLiteral("from"),
                           .valueName = QStringLiteral("DATE"),
                           .description = QStringLiteral("First day of the cases: DD/MM/YYYY, YYYY-MM-DD or "
                                                         "YYYY/MM/DD, or a year (its 1 January). Default: the "
                                                         "archive's first draw.")};
const Command::Option until{.name = QStringLiteral("until"),
                            .valueName = QStringLiteral("DATE"),
                            .description = QStringLiteral("Last day of the cases, included (a year: its 31 December). "
                                                          "Their colpi run on after it."),
                            .group = QStringLiteral("end")};
const Command::Option before{.name = QStringLiteral("before"),
                             .valueName = QStringLiteral("DATE"),
                             .description = QStringLiteral("The cases dated before DATE."),
                             .group = QStringLiteral("end")};
const Command::Option cases{.name = QStringLiteral("cases"),
                            .description = QStringLiteral("List every case with its numbers and outcome.")};
const Command::Option csv = Command::csvOption(QStringLiteral(
    "date,numbers,status,colpo,hit_date,wheels: one line per case; with --vary, "
    "value,cases,wins,rate,chance_rate,expected,z,p,p_sidak."));
const Command::Option vary{.name = QStringLiteral("vary"),
                           .valueName = QStringLiteral("NAME=A..B"),
                           .description = QStringLiteral("Check the method for every whole value of its name NAME from "
                                                         "A to B and rank the values by z; the best z comes with its "
                                                         "chance alone and as the best of that many values (Šidák).")};
} // namespace option

// A method file is a few lines; anything this large is not one.
// --vary checks each value over the whole history: a range a person would ask for.
constexpr long long kMostValues = 10000;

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
        throw InputError(QStringLiteral("--vary \"%1\": write NAME=A..B, for instance k=1..90").arg(text));
    Variation v{m.captured(1).toLower(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
    if (v.first > v.last)
        throw InputError(QStringLiteral("--vary \"%1\": the first value comes after the last").arg(text));
    if (v.last - v.first + 1 > kMostValues)
        throw InputError(QStringLiteral("--vary \"%1\": %2 values; at most %3 can be checked")
                             .arg(text)
                             .arg(v.last - v.first + 1)
                             .arg(kMostValues));
    return v;
}

stats::Method readMethod(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    if (!QFileInfo(path).isFile() || file.size() > stats::kLargestMethodText)
        throw Error(QStringLiteral("%1 is not a method file (a text of at most 1 MiB)").arg(path));
    // A method file that cannot be read fails the command (status 1), as a file that
    // cannot be opened does; it is no refusal of what was typed.
    try {
        return stats::parseMethodFile(file.read(stats::kLargestMethodText + 1));
    } catch (const stats::MethodError &e) {
        throw Error(QStringLiteral("%1:%2:%3: %4")
                        .arg(path, QString::number(e.line()), QString::number(e.column()), e.englishReason()));
    }
}

} // namespace

MethodCommand::MethodCommand()
    : Command({.name = QStringLiteral("method"),
               .aliases = {QStringLiteral("metodo")},
               .summary = QStringLiteral("Checks the method of a .qvm file over the history: cases, wins and rate "
                                         "beside a fair draw's, z, the wins per colpo and per decade; --vary ranks the "
                                         "values of its name by z."),
               .description = QStringLiteral(
                   "Checks the method of FILE (a .qvm file) over the archive's draws: every draw of the period that is "
                   "a case gives numbers, played for the method's sorte on its wheels for its colpi. Prints the closed "
                   "cases (every colpo in the archive) and the open ones, the wins and their rate beside the rate a "
                   "fair draw gives, the expected wins and z, the wins at each colpo beside the expected ones, and the "
                   "same per decade."),
               .options = {option::from, option::until, option::before, option::cases, option::csv, option::vary},
               .arguments = {{.name = QStringLiteral("FILE"), .description = QStringLiteral("The method file (.qvm).")}},
               .notes = QStringLiteral(
                   "The file: one \"key: value\" per line, # starts a comment.\n"
                   "  metodo: Diametrale di Bari\n"
                   "  numeri: diam(BA1) -- expressions, comma-separated (BA1 .. VE5, RN1 .. RN5, whole numbers, + - * "
                   "( ), diam dist fig cad rett, fuori 90)\n"
                   "  sorte: estratto -- estratto, ambo, terno, quaterna or cinquina\n"
                   "  ruote: BA -- wheel codes or names, comma-separated, or TT\n"
                   "  colpi: 9 -- 1 to 90\n"
                   "  casi: BA -- optional: the wheels a case needs drawn\n"
                   "  condizione: fig(BA1) = fig(NA1) -- optional: = <> < > <= >=, joined by e and o\n"
                   "  mese: 1 -- optional: only the k-th draw of each month\n"
                   "See the manual page quintavio-archive(1) for the conventions and the formulas.")})
{
}

int MethodCommand::run(const CommandLine &line) const
{
    const stats::Period period = line.period(option::from, option::until, option::before);
    const bool varying = line.isSet(option::vary);
    const Variation variation = varying ? parseVariation(line.value(option::vary)) : Variation{};

    const QString path = line.arguments().constFirst();
    const stats::Method method = readMethod(path);
    if (varying && method.variableName != variation.name)
        throw InputError(method.variableName.isEmpty()
                             ? QStringLiteral("--vary %1: the method uses no name to vary").arg(variation.name)
                             : QStringLiteral("--vary %1: the method's name is %2").arg(variation.name, method.variableName));
    if (!varying && !method.variableName.isEmpty())
        throw InputError(QStringLiteral("%1:%2:%3: the method uses the name %4: give its values with --vary %4=A..B")
                             .arg(path, QString::number(method.variableLine), QString::number(method.variableColumn),
                                  method.variableName));

    const ArchiveHistory history = readStatsArchive({});
    if (method.readsNationalWheel() && !history.hasNationalWheel)
        throw Error(QStringLiteral("The archive has no national wheel (no table nazionale), which the method "
                                     "reads or plays. Importing the history again (\"quintavio-archive import "
                                     "FILE\") adds it."));
    // The period named by its first and last draws, not by the dates typed (an invalid
    // date, "-", when the period holds none).
    MethodReport::Heading heading{path, QDate(), QDate()};
    for (const Draw &draw : history.draws) {
        if (!period.holds(draw.date))
            continue;
        if (!heading.from.isValid())
            heading.from = draw.date;
        heading.until = draw.date;
    }
    const bool csv = line.isSet(option::csv);
    if (varying) {
        const stats::MethodVariation result =
            stats::MethodVariation::run(history.draws, method, period, variation.first, variation.last);
        console::write(csv ? MethodReport::variationCsv(result) : MethodReport::variationText(method, heading, result).toUtf8());
        return 0;
    }
    const stats::MethodCheck result = stats::MethodCheck::run(history.draws, method, period);
    console::write(csv ? MethodReport::casesCsv(result)
                       : MethodReport::text(method, heading, result, line.isSet(option::cases)).toUtf8());
    return 0;
}

} // namespace quintavio
