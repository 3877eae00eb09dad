#include "tools/ArchiveTool.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/ArchiveHistory.h"
#include "archive/TableNames.h"
#include "common/Wheels.h"
#include "draws/DrawFileReader.h"
#include "draws/LottoCalendar.h"
#include "draws/ToolError.h"
#include "tools/ArchiveChecker.h"
#include "tools/ArchiveImporter.h"
#include "tools/ArchiveUpdate.h"
#include "tools/DemoArchive.h"
#include "tools/MethodCommand.h"
#include "tools/NewArchiveFile.h"
#include "tools/ProgressBar.h"
#include "tools/StatsCommand.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>
#include <optional>

namespace quintavio {

namespace {

constexpr int kFindingsShown = 50;

void out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void err(const QString &text)
{
    std::fflush(stdout);
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

QString drawText(const Draw &draw)
{
    return QStringLiteral("%1/%2 of %3").arg(draw.number).arg(draw.year).arg(draw.date.toString(QStringLiteral("yyyy/MM/dd")));
}

// The archive behind the alias, opened for the length of one command.
class OpenArchive : public AliasConnection
{
public:
    OpenArchive()
        : AliasConnection(QStringLiteral("quintavio-archive"))
    {
    }
};

int locate()
{
    const QString where = describeAlias();
    if (where.isEmpty()) {
        err(QStringLiteral("There is no archive: no ODBC data source named %1 is defined and %2 "
                           "does not exist")
                .arg(QLatin1String(kAliasName), QDir::toNativeSeparators(sqliteArchivePath())));
        return 1;
    }
    out(QDir::toNativeSeparators(where));
    return 0;
}

int demo()
{
    const DemoSummary demo = DemoArchive::create(QDate::currentDate(), *QRandomGenerator::global());
    out(QStringLiteral("Created the demo archive %1 with %2 draws from %3 to %4.")
            .arg(QDir::toNativeSeparators(demo.path))
            .arg(demo.draws)
            .arg(demo.first.toString(QStringLiteral("yyyy/MM/dd")), demo.last.toString(QStringLiteral("yyyy/MM/dd"))));
    out(QStringLiteral("The draws are RANDOM numbers, not real Lotto results. To work on the real "
                       "history, remove this file and run \"quintavio-archive import FILE\"."));
    return 0;
}

QString yearList(const QList<int> &years)
{
    QStringList parts;
    for (int year : years)
        parts << QString::number(year);
    return parts.join(QStringLiteral(", "));
}

int import(const QString &path, ConflictPolicy policy)
{
    const DrawHistory history = DrawFileReader::read(path);
    ArchiveTool::mergeHistory(history, path, policy);
    return 0;
}

} // namespace

void ArchiveTool::mergeHistory(const DrawHistory &history, const QString &source, ConflictPolicy policy)
{
    ImportResult result;
    QString where = describeAlias();
    bool created = false;
    {
        ProgressBar bar(QStringLiteral("Importing"));
        auto progress = [&bar](qint64 done, qint64 total) { bar.update(done, total); };
        if (where.isEmpty()) {
            NewArchiveFile file;
            result = ArchiveImporter::run(file.database(), history, progress, policy);
            file.commit();
            where = file.path();
            created = true;
        } else {
            if (!odbcDataSourceDefined(QString::fromLatin1(kAliasName)))
                NewArchiveFile::clearLeftovers();
            OpenArchive archive;
            result = ArchiveImporter::run(archive.database(), history, progress, policy);
        }
    }

    // A join is worth a warning where this import wrote its draw; an update merging the
    // same official file again has nothing new to say about the draws it already holds.
    int joinsTold = 0;
    for (const JoinedWheel &joined : history.joinedWheels) {
        if (!result.writtenDraws.contains(joined.drawDate))
            continue;
        err(QStringLiteral("warning: ") + joined.text);
        ++joinsTold;
    }
    out(QStringLiteral("%1 (%2) imported into %3%4:")
            .arg(source, history.format, QDir::toNativeSeparators(where),
                 created ? QStringLiteral(", created now") : QString()));
    if (result.added > 0) {
        QString placed;
        if (result.addedBefore > 0 || result.addedBetween > 0)
            placed = QStringLiteral(" (%1 before the archive's first draw, %2 between draws it held, %3 after its last)")
                         .arg(result.addedBefore)
                         .arg(result.addedBetween)
                         .arg(result.added - result.addedBefore - result.addedBetween);
        out(QStringLiteral("  draws added: %1, from %2 to %3%4")
                .arg(result.added)
                .arg(drawText(result.firstAdded), drawText(result.lastAdded), placed));
    } else {
        out(QStringLiteral("  draws added: none, the archive holds every draw of the file"));
    }
    out(QStringLiteral("  draws already in the archive, identical: %1").arg(result.alreadyHeld));
    if (result.completed > 0)
        out(QStringLiteral("  draws the archive held, completed from the file (wheels, national wheel or dates): %1")
                .arg(result.completed));
    if (!result.replaced.isEmpty()) {
        out(QStringLiteral("  draws replaced by the file's (--prefer-file): %1, rows replaced: %2")
                .arg(result.conflictingDraws)
                .arg(result.replaced.size()));
        for (const WheelDifference &d : result.replaced)
            out(QStringLiteral("    ") + differenceText(d, QStringLiteral("was"), QStringLiteral("now")));
    }
    if (result.keptFromArchive > 0) {
        out(QStringLiteral("  draws kept as the archive holds them (--prefer-archive): %1, rows where the file differs: %2")
                .arg(result.keptFromArchive)
                .arg(result.conflicts.size()));
        for (const WheelDifference &d : result.conflicts)
            out(QStringLiteral("    ") + differenceText(d, QStringLiteral("kept"), QStringLiteral("the file has")));
    }
    if (result.nationalAdded > 0)
        out(QStringLiteral("  national wheel: %1 draws added to the table %2")
                .arg(result.nationalAdded)
                .arg(QLatin1String(nationalWheelTable.data(), qsizetype(nationalWheelTable.size()))));
    if (history.nationalDropped > 0)
        out(QStringLiteral("  national wheel lines on a date without a draw of the ten, skipped: %1")
                .arg(history.nationalDropped));
    if (history.duplicatesDropped > 0)
        out(QStringLiteral("  exact duplicate lines dropped: %1").arg(history.duplicatesDropped));
    if (joinsTold > 0)
        out(QStringLiteral("  wheels joined to their draw from a neighbouring date, keeping their own date: %1 (see the warnings)")
                .arg(joinsTold));
    // Wheels not drawn yet are no gaps: say so once for each.
    for (auto it = result.addedBeforeWheel.cbegin(); it != result.addedBeforeWheel.cend(); ++it) {
        const std::string_view name = tenWheels[std::size_t(it.key())].name;
        out(QStringLiteral("  %1, first drawn on %2, has empty rows in the %3 added draws before then")
                .arg(QLatin1String(name.data(), qsizetype(name.size())),
                     LottoCalendar::firstDraw(it.key()).toString(QStringLiteral("yyyy/MM/dd")))
                .arg(it.value()));
    }
    if (!result.incompleteByYear.isEmpty()) {
        int total = 0;
        QStringList years;
        for (auto it = result.incompleteByYear.cbegin(); it != result.incompleteByYear.cend(); ++it) {
            total += it.value();
            years << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        }
        out(QStringLiteral("  gaps: %1 added draws lack wheels drawn in their time, whose rows have empty numbers (%2)")
                .arg(total)
                .arg(years.join(QStringLiteral(", "))));
    }
    if (result.tablesCreated > 0)
        out(QStringLiteral("  tables created: %1").arg(result.tablesCreated));
    if (result.dateColumnsAdded > 0)
        out(QStringLiteral("  column DATA added to %1 tables of an archive made before dates were kept")
                .arg(result.dateColumnsAdded));
    if (result.undatedLeft > 0)
        out(QStringLiteral("  rows still without a date: %1 (\"quintavio-archive check\" lists them)").arg(result.undatedLeft));
    out(QStringLiteral("  CONCORSO: the rank of the draw within its year, with the breaks of the official numbering "
                       "(in 2020 numbers 36 to 53 were skipped)"));
    if (!result.fileNumbersDiffer.isEmpty())
        out(QStringLiteral("  the file's own draw numbers differ from that rule in: %1").arg(yearList(result.fileNumbersDiffer)));
    if (!result.renumberedYears.isEmpty())
        out(QStringLiteral("  draws of the archive renumbered by that rule in: %1").arg(yearList(result.renumberedYears)));
}

namespace {

int check()
{
    const QString where = QDir::toNativeSeparators(describeAlias());
    OpenArchive archive;
    const CheckResult result = ArchiveChecker::run(archive.database());
    if (result.findings.isEmpty()) {
        if (result.draws == 0) {
            out(QStringLiteral("The archive %1 is sound: the tables are present and empty.").arg(where));
            return 0;
        }
        QString national;
        if (result.nationalDraws > 0)
            national = QStringLiteral("; the national wheel on %1 draws from %2")
                           .arg(result.nationalDraws)
                           .arg(result.firstNational.toString(QStringLiteral("yyyy/MM/dd")));
        out(QStringLiteral("The archive %1 is sound: %2 draws on each of the ten wheels, from %3 to %4%5.")
                .arg(where)
                .arg(result.draws)
                .arg(result.firstDate.toString(QStringLiteral("yyyy/MM/dd")),
                     result.lastDate.toString(QStringLiteral("yyyy/MM/dd")), national));
        return 0;
    }
    out(QStringLiteral("The archive %1 is not sound: %2 finding(s).").arg(where).arg(result.findings.size()));
    for (const QString &finding : result.findings.mid(0, kFindingsShown))
        out(QStringLiteral("  ") + finding);
    if (result.findings.size() > kFindingsShown)
        out(QStringLiteral("  ... and %1 more").arg(result.findings.size() - kFindingsShown));
    return 1;
}

} // namespace

QString ArchiveTool::usage()
{
    return QStringLiteral(
        "Usage: quintavio-archive COMMAND [FILE]\n"
        "\n"
        "Keeps the draw archive that Quintavio reads through the alias \"zentovar\": the ODBC\n"
        "data source zentovar when unixODBC defines one (odbc.ini, ODBCINI, ODBCSYSINI),\n"
        "otherwise the SQLite file ~/zentovar/zentovar.db.\n"
        "\n"
        "Commands:\n"
        "  locate        Print where the alias leads; exit status 1 when there is no archive.\n"
        "  demo          Create ~/zentovar/zentovar.db with three years of RANDOM draws (not\n"
        "                real results), for trying the program. Refuses to touch an existing\n"
        "                archive.\n"
        "  import [--prefer-file | --prefer-archive] FILE\n"
        "                Merge the draws of FILE into the archive, creating the tables (and\n"
        "                ~/zentovar/zentovar.db when there is no archive yet). FILE is\n"
        "                recognised by its content:\n"
        "                  - the official history text, one line per wheel and draw:\n"
        "                    YYYY/MM/DD CODE n1 n2 n3 n4 n5 (tabs or blanks; codes BA CA FI GE\n"
        "                    MI NA PA RM/RO TO VE, RN/NZ for the national wheel);\n"
        "                  - the comma-separated export with the header\n"
        "                    \"Data estrazione,N. estr.,Ruota,1,2,3,4,5\", newest first;\n"
        "                  - an SQLite database with the tables draws, wheels, draw_numbers.\n"
        "                Draws are matched by date: every draw the archive lacks is added\n"
        "                where its date puts it; every table stays in date order with a DATA\n"
        "                column; the national wheel goes to the table nazionale; CONCORSO is\n"
        "                the rank of the draw within its year, plus the numbers the official\n"
        "                numbering skipped (2020: 36 to 53). A draw held with other numbers\n"
        "                is a conflict: the import is refused and lists them, unless\n"
        "                --prefer-file (the file's draws replace the archive's) or\n"
        "                --prefer-archive (the archive's stay, the rest is added). Bad input\n"
        "                (also a file cut off mid-draw, over 64 MiB, or with a line over\n"
        "                1000 characters) stops the import with the file, line and reason,\n"
        "                and leaves the archive as it was.\n"
        "  update [--url URL] [--prefer-file] [--timeout SECONDS]\n"
        "                Download the official history zip (or URL; the setting url in\n"
        "                [update] of ~/.config/quintavio/archive.conf) and merge its history\n"
        "                text into the archive: corrected draws keep the archive's numbers and\n"
        "                every disagreement is listed, unless --prefer-file. Asks only for a\n"
        "                changed file; says when the archive is up to date. Failures exit with\n"
        "                3 unreachable, 4 HTTP error, 5 certificate refused, 6 cut off,\n"
        "                7 not a history zip, 8 too large, 9 malformed history text.\n"
        "  check         Check that the archive is sound: the eleven tables with ANNO,\n"
        "                CONCORSO, E1..E5, DATA; the same draws in the same order in all ten;\n"
        "                numbers from 1 to 90 or empty, none repeated within a wheel's draw;\n"
        "                every row dated, the draws in date order, CONCORSO by the rule; the\n"
        "                national wheel's rows on draws of the ten. Lists what is wrong; exit\n"
        "                status 1 when anything is.\n"
        "%1"
        "\n"
        "Options:\n"
        "  -h, --help    Show this text.\n"
        "  -v, --version Print the version.\n"
        "\n"
        "Exit status: 0 success, 1 failure, 2 wrong usage.\n")
        .arg(StatsCommand::usage() + MethodCommand::usage());
}

int ArchiveTool::run(const QStringList &given)
{
    QStringList arguments = given;
    const QString command = arguments.value(0);
    if (command == QLatin1String("-h") || command == QLatin1String("--help") || command == QLatin1String("help")) {
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("update"))
        return ArchiveUpdate::run(arguments.mid(1));
    if (StatsCommand::handles(command)) {
        return StatsCommand::run(arguments, [] {
            OpenArchive archive;
            return readArchiveHistory(archive.database());
        });
    }
    if (MethodCommand::handles(command)) {
        return MethodCommand::run(arguments, [] {
            OpenArchive archive;
            return readArchiveHistory(archive.database());
        });
    }
    const bool takesFile = command == QLatin1String("import");
    const bool known = takesFile || command == QLatin1String("locate") || command == QLatin1String("demo")
                       || command == QLatin1String("check");
    ConflictPolicy policy = ConflictPolicy::Refuse;
    if (takesFile) {
        const bool preferFile = arguments.removeAll(QStringLiteral("--prefer-file")) > 0;
        const bool preferArchive = arguments.removeAll(QStringLiteral("--prefer-archive")) > 0;
        if (preferFile && preferArchive) {
            err(QStringLiteral("quintavio-archive: --prefer-file and --prefer-archive exclude each other"));
            err(QStringLiteral("Run \"quintavio-archive --help\" for the usage."));
            return 2;
        }
        policy = preferFile ? ConflictPolicy::PreferFile
                            : preferArchive ? ConflictPolicy::PreferArchive : ConflictPolicy::Refuse;
    }
    if (!known || arguments.size() != (takesFile ? 2 : 1)) {
        if (command.isEmpty())
            err(QStringLiteral("quintavio-archive: a command is needed"));
        else if (!known)
            err(QStringLiteral("quintavio-archive: unknown command \"%1\"").arg(command));
        else if (takesFile)
            err(QStringLiteral("quintavio-archive: import takes exactly one FILE"));
        else
            err(QStringLiteral("quintavio-archive: %1 takes no arguments").arg(command));
        err(QStringLiteral("Run \"quintavio-archive --help\" for the usage."));
        return 2;
    }
    try {
        if (command == QLatin1String("locate"))
            return locate();
        if (command == QLatin1String("demo"))
            return demo();
        if (command == QLatin1String("import"))
            return import(arguments.at(1), policy);
        return check();
    } catch (const std::exception &e) {
        err(QStringLiteral("quintavio-archive: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace quintavio
