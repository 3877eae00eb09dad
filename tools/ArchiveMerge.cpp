#include "tools/ArchiveMerge.h"

#include "archive/Alias.h"
#include "archive/AliasConnection.h"
#include "archive/SqliteArchiveCreation.h"
#include "archive/TableNames.h"
#include "common/MessageDate.h"
#include "common/Wheels.h"
#include "draws/LottoCalendar.h"
#include "tools/Console.h"
#include "tools/ProgressBar.h"

#include <QDir>

namespace quintavio {

namespace {

using console::printLine;

QString drawText(const Draw &draw)
{
    return QStringLiteral("%1/%2 of %3").arg(draw.number).arg(draw.year).arg(messageDate(draw.date));
}

QString yearList(const QList<int> &years)
{
    QStringList parts;
    for (int year : years)
        parts << QString::number(year);
    return parts.join(QStringLiteral(", "));
}

// The draws added, where they went, and what the archive already held.
void printDraws(const ImportResult &result, PolicyChoice choice)
{
    if (result.demoDrawsRemoved > 0)
        printLine(QStringLiteral("  the archive was the demo: its %1 draws of RANDOM numbers were removed, and it now holds "
                                 "the draws of the file alone")
                      .arg(result.demoDrawsRemoved));
    if (result.added > 0) {
        QString placed;
        if (result.addedBefore > 0 || result.addedBetween > 0)
            placed = QStringLiteral(" (%1 before the archive's first draw, %2 between draws it held, %3 after its last)")
                         .arg(result.addedBefore)
                         .arg(result.addedBetween)
                         .arg(result.added - result.addedBefore - result.addedBetween);
        printLine(QStringLiteral("  draws added: %1, from %2 to %3%4")
                      .arg(result.added)
                      .arg(drawText(result.firstAdded), drawText(result.lastAdded), placed));
    } else {
        printLine(QStringLiteral("  draws added: none, the archive holds every draw of the file"));
    }
    printLine(QStringLiteral("  draws already in the archive, identical: %1").arg(result.alreadyHeld));
    if (result.completed > 0)
        printLine(QStringLiteral("  draws the archive held, completed from the file (wheels, national wheel or dates): %1")
                      .arg(result.completed));
    if (!result.replaced.isEmpty()) {
        printLine(QStringLiteral("  draws replaced by the file's (--prefer-file): %1, rows replaced: %2")
                      .arg(result.conflictingDraws)
                      .arg(result.replaced.size()));
        for (const WheelDifference &d : result.replaced)
            printLine(QStringLiteral("    ") + differenceText(d, QStringLiteral("was"), QStringLiteral("now")));
    }
    if (result.wheelsNotInFile > 0) {
        printLine(QStringLiteral("  wheels the file lacks, kept as the archive holds them: %1").arg(result.wheelsNotInFile));
        for (const WheelDifference &d : result.keptWheels)
            printLine(QStringLiteral("    ") + differenceText(d, QStringLiteral("kept"), QStringLiteral("the file has")));
    }
    if (result.keptFromArchive > 0) {
        // The update keeps the user's corrections of its own accord: no option to name.
        const QString why = choice == PolicyChoice::Typed ? QStringLiteral("(--prefer-archive)")
                                                          : QStringLiteral("(as update keeps them unless --prefer-file)");
        printLine(QStringLiteral("  draws kept as the archive holds them %1: %2, rows where the file differs: %3")
                      .arg(why)
                      .arg(result.keptFromArchive)
                      .arg(result.conflicts.size()));
        for (const WheelDifference &d : result.conflicts)
            printLine(QStringLiteral("    ") + differenceText(d, QStringLiteral("kept"), QStringLiteral("the file has")));
    }
}

// The national wheel, the lines dropped, the wheels joined and the gaps.
void printLinesAndGaps(const DrawHistory &history, const ImportResult &result, int joinsTold)
{
    if (result.nationalAdded > 0)
        printLine(QStringLiteral("  national wheel: %1 added to the table %2")
                      .arg(console::counted(result.nationalAdded, QStringLiteral("draw")),
                           QLatin1String(nationalWheelTable.data(), qsizetype(nationalWheelTable.size()))));
    if (history.nationalDropped > 0)
        printLine(QStringLiteral("  national wheel lines on a date without a draw of the ten, skipped: %1")
                      .arg(history.nationalDropped));
    if (history.duplicatesDropped > 0)
        printLine(QStringLiteral("  exact duplicate lines dropped: %1").arg(history.duplicatesDropped));
    if (joinsTold > 0)
        printLine(QStringLiteral("  wheels joined to their draw from a neighbouring date, keeping their own date: %1 (see the warnings)")
                      .arg(joinsTold));
    // Wheels not drawn yet are no gaps: say so once for each.
    for (auto it = result.addedBeforeWheel.cbegin(); it != result.addedBeforeWheel.cend(); ++it) {
        const std::string_view name = tenWheels[std::size_t(it.key())].name;
        printLine(QStringLiteral("  %1, first drawn on %2, has empty rows in the %3 added draws before then")
                      .arg(QLatin1String(name.data(), qsizetype(name.size())),
                           messageDate(LottoCalendar::firstDraw(it.key())))
                      .arg(it.value()));
    }
    if (!result.incompleteByYear.isEmpty()) {
        int total = 0;
        QStringList years;
        for (auto it = result.incompleteByYear.cbegin(); it != result.incompleteByYear.cend(); ++it) {
            total += it.value();
            years << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        }
        printLine(QStringLiteral("  gaps: %1 added draws lack wheels drawn in their time, whose rows have empty numbers (%2)")
                      .arg(total)
                      .arg(years.join(QStringLiteral(", "))));
    }
}

// The tables, the dates and the draw numbers.
void printTablesAndNumbers(const ImportResult &result)
{
    if (result.tablesCreated > 0)
        printLine(QStringLiteral("  tables created: %1").arg(result.tablesCreated));
    if (result.dateColumnsAdded > 0)
        printLine(QStringLiteral("  column DATA added to %1 tables of an archive made before dates were kept")
                      .arg(result.dateColumnsAdded));
    if (result.undatedLeft > 0)
        printLine(QStringLiteral("  rows still without a date: %1 (\"quintavio-archive check\" lists them)").arg(result.undatedLeft));
    if (!result.repeatedWheels.isEmpty()) {
        printLine(QStringLiteral("  wheels that would hold the same five numbers as another wheel of their draw (one "
                                 "wheel's numbers under two names):"));
        for (const QString &line : result.repeatedWheels)
            printLine(QStringLiteral("    ") + line);
    }
    for (const ImportResult::UnreadableDate &d : result.unreadableDates) {
        const QString row = QStringLiteral("%1, draw %2/%3").arg(d.wheelName).arg(d.number).arg(d.year);
        if (d.replacedBy.isValid())
            printLine(QStringLiteral("  %1: DATA \"%2\" is no date; the file's date %3 replaced it")
                          .arg(row, d.text, d.replacedBy.toString(QStringLiteral("yyyy/MM/dd"))));
        else
            printLine(QStringLiteral("  %1: DATA \"%2\" is no date; kept as written, correct it by hand").arg(row, d.text));
    }
    printLine(QStringLiteral("  CONCORSO: the rank of the draw within its year, with the breaks of the official numbering "
                             "(in 2020 numbers 36 to 53 were skipped)"));
    if (!result.fileNumbersDiffer.isEmpty())
        printLine(QStringLiteral("  the file's own draw numbers differ from that rule in: %1").arg(yearList(result.fileNumbersDiffer)));
    if (!result.renumberedYears.isEmpty())
        printLine(QStringLiteral("  draws of the archive renumbered by that rule in: %1").arg(yearList(result.renumberedYears)));
}

constexpr int kConflictsShown = 50;

// The refusal of a file that disagrees with the archive, listing the first conflicts and
// the options that would take the file anyway.
QString refusal(const DrawHistory &history, const ImportResult &result)
{
    QString message = QStringLiteral("%1 disagrees with the archive on %2 draw(s), %3 wheel(s) in all; nothing "
                                     "was imported:")
                          .arg(history.fileName)
                          .arg(result.conflictingDraws)
                          .arg(result.conflicts.size());
    for (const WheelDifference &d : result.conflicts.mid(0, kConflictsShown))
        message += QLatin1String("\n  ") + differenceText(d, QStringLiteral("the archive holds"), QStringLiteral("the file"));
    if (result.conflicts.size() > kConflictsShown)
        message += QStringLiteral("\n  ... and %1 more").arg(result.conflicts.size() - kConflictsShown);
    message += QStringLiteral("\nImport again with --prefer-file to take the file's draws, or with --prefer-archive "
                              "to keep the archive's and add the rest.");
    return message;
}

// The import, its refused conflicts told in the tool's words.
ImportResult importInto(const QSqlDatabase &db, const DrawHistory &history, const ArchiveImporter::Progress &progress,
                        ConflictPolicy policy)
{
    try {
        return ArchiveImporter::run(db, history, progress, policy);
    } catch (const ImportConflicts &conflicts) {
        throw ImportConflicts(refusal(history, conflicts.result), conflicts.result);
    }
}

} // namespace

void mergeIntoArchive(const DrawHistory &history, const QString &source, ConflictPolicy policy, PolicyChoice choice)
{
    ImportResult result;
    QString where = describeAlias();
    bool created = false;
    {
        ProgressBar bar(QStringLiteral("Importing"));
        auto progress = [&bar](qint64 done, qint64 total) { bar.update(done, total); };
        if (where.isEmpty()) {
            SqliteArchiveCreation file;
            result = importInto(file.database(), history, progress, policy);
            file.commit();
            where = file.path();
            created = true;
        } else {
            if (!odbcDataSourceDefined(QString::fromLatin1(kAliasName)))
                SqliteArchiveCreation::clearLeftovers();
            AliasConnection archive(QStringLiteral("quintavio-archive"));
            result = importInto(archive.database(), history, progress, policy);
        }
    }

    // A join is worth a warning where this import wrote its draw; an update merging the
    // same official file again has nothing new to say about the draws it already holds.
    int joinsTold = 0;
    for (const JoinedWheel &joined : history.joinedWheels) {
        if (!result.writtenDraws.contains(joined.drawDate))
            continue;
        console::printError(QStringLiteral("warning: ") + joined.text);
        ++joinsTold;
    }
    printLine(QStringLiteral("%1 (%2) imported into %3%4:")
                  .arg(source, history.format, QDir::toNativeSeparators(where),
                       created ? QStringLiteral(", created now") : QString()));
    printDraws(result, choice);
    printLinesAndGaps(history, result, joinsTold);
    printTablesAndNumbers(result);
}

} // namespace quintavio
