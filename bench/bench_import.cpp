// Times importing storico.txt into a new SQLite archive, the sqlite3 tool's .import of the
// same rows (prepared as CSV beforehand) into the same ten tables, and a re-import of the
// same file into the full archive (nothing to add).
//
//   bench_import [FILE] [RUNS]     (FILE defaults to the shared storico.txt, RUNS to 5)

#include "archive/Alias.h"
#include "archive/Wheels.h"
#include "tools/ArchiveImporter.h"
#include "tools/DrawFileReader.h"
#include "tools/NewArchiveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quintavio;

namespace {

double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void runProcess(const QString &program, const QStringList &arguments, const QString &input = {})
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
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString file = args.value(1, QStringLiteral(QUINTAVIO_SHARED_DIR "/data/storico.txt"));
    const int runs = args.value(2, QStringLiteral("5")).toInt();
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "%s not found\n", qPrintable(file));
        return 1;
    }
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 command-line tool is not installed\n");
        return 1;
    }

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("ODBCINI", (home.path() + QStringLiteral("/odbc.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", home.path().toLocal8Bit());
    const QString archive = sqliteArchivePath();
    auto removeArchive = [&] { QFile::remove(archive); };

    // The same rows as CSV, one file per wheel table, and the script that loads them.
    const DrawHistory history = DrawFileReader::read(file);
    const QString csvDir = home.filePath(QStringLiteral("csv"));
    QDir().mkpath(csvDir);
    QString script;
    for (int w = 0; w < kWheelCount; ++w) {
        const QString table = QString::fromLatin1(kWheels[std::size_t(w)].table.data());
        QFile csv(QStringLiteral("%1/%2.csv").arg(csvDir, table));
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        QByteArray rows;
        for (const Draw &draw : history.draws) {
            rows += QByteArray::number(draw.year) + ',' + QByteArray::number(draw.number);
            for (int i = 0; i < kNumbersPerWheel; ++i)
                rows += ',' + (draw.drawn(w) ? QByteArray::number(draw.numbers[std::size_t(w)][std::size_t(i)]) : QByteArray());
            rows += '\n';
        }
        csv.write(rows);
        script += QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                 "E3 INTEGER, E4 INTEGER, E5 INTEGER);\n.import --csv %2 %1\n")
                      .arg(table, csv.fileName());
    }
    const QString cliDb = home.filePath(QStringLiteral("cli.db"));

    QDir().mkpath(QFileInfo(archive).path());
    const double parse = medianMs(runs, [] {}, [&] { DrawFileReader::read(file); });
    const double cli = medianMs(
        runs, [&] { QFile::remove(cliDb); }, [&] { runProcess(sqlite3, {cliDb}, script); });
    const double toolProcess = medianMs(runs, removeArchive, [&] {
        runProcess(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {QStringLiteral("import"), file});
    });
    const double reimportProcess = medianMs(runs, [] {}, [&] {
        runProcess(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {QStringLiteral("import"), file});
    });
    const double firstInProcess = medianMs(runs, removeArchive, [&] {
        const DrawHistory h = DrawFileReader::read(file);
        NewArchiveFile target;
        ArchiveImporter::run(target.database(), h);
        target.commit();
    });
    const double reimportInProcess = medianMs(runs, [] {}, [&] {
        const DrawHistory h = DrawFileReader::read(file);
        {
            QSqlDatabase db = openAlias(QStringLiteral("bench"));
            ArchiveImporter::run(db, h);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    });
    QProcess bare;
    const double processStart = medianMs(runs, [] {}, [&] {
        runProcess(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {QStringLiteral("--help")});
    });

    std::printf("file: %s (%lld draws, 10 tables)\nmedian of %d runs, milliseconds:\n", qPrintable(file),
                qlonglong(history.draws.size()), runs);
    std::printf("  parse only (in process)                      %8.1f\n", parse);
    std::printf("  sqlite3 CLI .import of the prepared CSV      %8.1f\n", cli);
    std::printf("  quintavio-archive import, new archive        %8.1f   (%.2f x sqlite3)\n", toolProcess, toolProcess / cli);
    std::printf("  quintavio-archive import again, nothing new  %8.1f   (%.2f of the first)\n", reimportProcess,
                reimportProcess / toolProcess);
    std::printf("  quintavio-archive --help (process start)     %8.1f\n", processStart);
    std::printf("  in process: first import                     %8.1f\n", firstInProcess);
    std::printf("  in process: re-import, nothing new           %8.1f   (%.2f of the first)\n", reimportInProcess,
                reimportInProcess / firstInProcess);
    return 0;
}
