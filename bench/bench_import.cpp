// Times quintavio-archive import beside the sqlite3 tool's .import of the same rows:
//  1. the official history text into a new SQLite archive, against .import of the eleven
//     tables it makes (prepared as CSV beforehand, dumped from that very archive);
//  2. the same file again into the full archive (nothing to add);
//  3. a merge that puts older draws before everything held (the 1871-1900 database into
//     the archive of the official text), so that every table is written again, against
//     .import of the whole merged archive;
// and the parse alone, in process.
//
//   bench_import [HISTORY_TEXT [EARLY_DATABASE [RUNS]]]
//   (defaults: the shared storico.txt, the shared lotto-1871-1900.sqlite3, 5 runs)

#include "archive/Alias.h"
#include "archive/TableNames.h"
#include "common/WheelNames.h"
#include "draws/DrawFileReader.h"
#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

using namespace quintavio;

namespace {

QByteArray runProcess(const QString &program, const QStringList &arguments, const QString &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input.toUtf8());
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return process.readAllStandardOutput();
}

// The script that makes the eleven tables of `archive` again with the sqlite3 tool: each
// table dumped to CSV beforehand, then created and filled by .import.
QString importScript(const QString &sqlite3, const QString &archive, const QString &csvDir)
{
    QDir().mkpath(csvDir);
    QString script;
    std::vector<std::string_view> tables(wheelTables.begin(), wheelTables.end());
    tables.push_back(nationalWheelTable);
    for (std::string_view t : tables) {
        const QString table = latin1Text(t);
        const QString csvPath = QStringLiteral("%1/%2.csv").arg(csvDir, table);
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly))
            std::exit(1);
        csv.write(runProcess(sqlite3, {QStringLiteral("-readonly"), QStringLiteral("-csv"), archive,
                                       QStringLiteral("SELECT ANNO, CONCORSO, E1, E2, E3, E4, E5, DATA FROM %1").arg(table)}));
        script += QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                 "E3 INTEGER, E4 INTEGER, E5 INTEGER, DATA TEXT);\n.import --csv %2 %1\n")
                      .arg(table, csvPath);
    }
    return script;
}

qint64 rowCount(const QString &sqlite3, const QString &archive)
{
    QString sql = QStringLiteral("SELECT 0");
    for (std::string_view table : wheelTables)
        sql += QStringLiteral(" + (SELECT count(*) FROM %1)").arg(latin1Text(table));
    sql += QStringLiteral(" + (SELECT count(*) FROM %1)").arg(latin1Text(nationalWheelTable));
    return runProcess(sqlite3, {QStringLiteral("-readonly"), archive, sql}).trimmed().toLongLong();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString file = args.value(1, QStringLiteral(QUINTAVIO_SHARED_DIR "/data/storico.txt"));
    const QString early = args.value(2, QStringLiteral(QUINTAVIO_SHARED_DIR "/data/lotto-1871-1900.sqlite3"));
    const int runs = args.value(3, QStringLiteral("5")).toInt();
    for (const QString &path : {file, early}) {
        if (!QFile::exists(path)) {
            std::fprintf(stderr, "%s not found\n", qPrintable(path));
            return 1;
        }
    }
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 command-line tool is not installed\n");
        return 1;
    }
    const QString tool = QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);

    test::TempHome home;
    const QString archive = sqliteArchivePath();
    auto removeArchive = [&] { QFile::remove(archive); };

    // The archives each case starts from or ends with, and the same rows for the sqlite3 tool.
    runProcess(tool, {QStringLiteral("import"), file});
    const QString textOnly = home.path() + QStringLiteral("/text-only.db");
    QFile::copy(archive, textOnly);
    const QString textScript = importScript(sqlite3, archive, home.path() + QStringLiteral("/csv-text"));
    const qint64 textRows = rowCount(sqlite3, archive);
    runProcess(tool, {QStringLiteral("import"), early});
    const QString mergedScript = importScript(sqlite3, archive, home.path() + QStringLiteral("/csv-merged"));
    const qint64 mergedRows = rowCount(sqlite3, archive);
    const QString cliDb = home.path() + QStringLiteral("/cli.db");
    auto restoreTextOnly = [&] {
        QFile::remove(archive);
        QFile::copy(textOnly, archive);
    };

    const double parse = bench::medianMs(runs, [] {}, [&] { DrawFileReader::read(file); });
    const double cliText = bench::medianMs(
        runs, [&] { QFile::remove(cliDb); }, [&] { runProcess(sqlite3, {cliDb}, textScript); });
    const double toolText = bench::medianMs(runs, removeArchive, [&] { runProcess(tool, {QStringLiteral("import"), file}); });
    const double toolAgain = bench::medianMs(runs, [] {}, [&] { runProcess(tool, {QStringLiteral("import"), file}); });
    const double cliMerged = bench::medianMs(
        runs, [&] { QFile::remove(cliDb); }, [&] { runProcess(sqlite3, {cliDb}, mergedScript); });
    const double toolMerged = bench::medianMs(runs, restoreTextOnly, [&] { runProcess(tool, {QStringLiteral("import"), early}); });
    const double processStart = bench::medianMs(runs, [] {}, [&] { runProcess(tool, {QStringLiteral("--help")}); });

    std::printf("median of %d runs, milliseconds\n", runs);
    std::printf("  parse %s alone (in process)                          %8.1f\n", qPrintable(QFileInfo(file).fileName()), parse);
    std::printf("  quintavio-archive --help (process start)                  %8.1f\n", processStart);
    std::printf("new archive from the history text (%lld rows in 11 tables):\n", textRows);
    std::printf("  sqlite3 .import of the same rows                          %8.1f\n", cliText);
    std::printf("  quintavio-archive import                                  %8.1f   (%.2f x sqlite3)\n", toolText,
                toolText / cliText);
    std::printf("  quintavio-archive import again, nothing new               %8.1f   (%.2f of the first)\n", toolAgain,
                toolAgain / toolText);
    std::printf("older draws merged before all held, every table rewritten (%lld rows):\n", mergedRows);
    std::printf("  sqlite3 .import of the whole merged archive               %8.1f\n", cliMerged);
    std::printf("  quintavio-archive import %-30s   %8.1f   (%.2f x sqlite3)\n", qPrintable(QFileInfo(early).fileName()),
                toolMerged, toolMerged / cliMerged);
    return 0;
}
