// Times "quintavio-archive delays --ambi --csv" with all twelve wheels (the ten, RN and
// TT: 48,060 rows) beside the sqlite3 command-line tool reading every table of the same
// archive once ("select *" of each), both as whole processes writing to /dev/null, and
// reports the peak memory of each (GNU time's maximum resident set size). Then all
// 117,480 terni asked by name on one wheel ("delays --csv --wheel BA 1-2-3 ..."), whose
// repeats must be found without a search of the list.
//
//   bench_delays [ARCHIVE] [RUNS]
//
// ARCHIVE is an SQLite archive with dates and the national wheel; without it (or given
// as ""), one is
// built in a temporary folder by importing the three shared files (the 1871-1900 draw
// database, the export and the official history text). RUNS defaults to 7; the runs of
// the two commands alternate and the medians are reported.

#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kTool = QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);
const char *const kTables[] = {"bari",    "Cagliari", "Firenze", "genova",  "Milano",   "napoli",
                               "Palermo", "roma",     "torino",  "venezia", "nazionale"};

bool run(const QString &program, const QStringList &arguments, const QString &input, QString *errors = nullptr)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input.toUtf8());
    process.closeWriteChannel();
    const bool ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Peak resident memory in MiB by GNU time, or -1 when it is not installed.
double peakMiB(const QString &program, const QStringList &arguments, const QString &input)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/time")))
        return -1;
    QString report;
    if (!run(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arguments, input, &report))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)")).match(report);
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, args.value(2, QStringLiteral("7")).toInt());
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 command-line tool is not installed\n");
        return 1;
    }

    quintavio::test::TempHome home;
    const QString archive = home.archivePath();
    if (!quintavio::bench::prepareArchive(archive, args.value(1)))
        return 1;

    QStringList wheelArguments{QStringLiteral("delays"), QStringLiteral("--ambi"), QStringLiteral("--csv")};
    for (const char *code : {"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "RN", "TT"})
        wheelArguments << QStringLiteral("--wheel") << QLatin1String(code);
    QString script;
    for (const char *table : kTables)
        script += QStringLiteral("select * from %1;\n").arg(QLatin1String(table));
    const QStringList cliArguments{archive};

    QString errors;
    if (!run(kTool, wheelArguments, {}, &errors) || !run(sqlite3, cliArguments, script, &errors)) {
        std::fprintf(stderr, "a warm-up run failed:\n%s\n", qPrintable(errors));
        return 1;
    }
    QStringList terniArguments{QStringLiteral("delays"), QStringLiteral("--csv"), QStringLiteral("--wheel"),
                               QStringLiteral("BA")};
    for (int a = 1; a <= 90; ++a) {
        for (int b = a + 1; b <= 90; ++b) {
            for (int c = b + 1; c <= 90; ++c)
                terniArguments << QStringLiteral("%1-%2-%3").arg(a).arg(b).arg(c);
        }
    }
    std::vector<double> tool, cli, terni;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(kTool, wheelArguments, {});
        tool.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        run(sqlite3, cliArguments, script);
        cli.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        run(kTool, terniArguments, {});
        terni.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double toolMs = median(tool), cliMs = median(cli);
    std::printf("archive: %s (%.1f MiB)\nmedian of %d runs, milliseconds:\n", qPrintable(args.value(1, archive)),
                double(QFileInfo(archive).size()) / (1024 * 1024), runs);
    std::printf("  sqlite3 CLI, select * of the 11 tables        %8.1f   peak %.1f MiB\n", cliMs,
                peakMiB(sqlite3, cliArguments, script));
    std::printf("  delays --ambi --csv, 12 wheels (48,060 rows)  %8.1f   peak %.1f MiB   (%.2f x sqlite3)\n", toolMs,
                peakMiB(kTool, wheelArguments, {}), toolMs / cliMs);
    std::printf("  delays --csv, BA, the 117,480 terni by name   %8.1f   peak %.1f MiB\n", median(terni),
                peakMiB(kTool, terniArguments, {}));
    return 0;
}
