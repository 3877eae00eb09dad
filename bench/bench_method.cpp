// Times the method check on the whole history: one method (the first of Bari's
// diametrale, estratto on Bari for 9 colpi; and an ambo on Tutte for 18 colpi) checked
// over every draw, and --vary over 90 values (BA1 + k, k = 1..90), both on the history
// already in memory; then the whole "quintavio-archive method" process, which reads the
// archive first.
//
//   bench_method [ARCHIVE] [RUNS]
//
// ARCHIVE is an SQLite archive with dates; without it (or given as ""), one is built in a
// temporary folder by importing the three shared files. RUNS defaults to 21 (the
// variation and the process run a third as often, at least 3); medians are reported.

#include "stats/MethodCheck.h"
#include "stats/MethodFile.h"
#include "stats/MethodVariation.h"
#include "archive/ArchiveHistory.h"
#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quintavio;

namespace {

const QString kTool = QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);

bool run(const QStringList &arguments, QString *errors = nullptr)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(kTool, arguments);
    const bool ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return ok;
}

stats::Method method(const QByteArray &text)
{
    try {
        return stats::parseMethodFile(text);
    } catch (const stats::MethodError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.english()));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, args.value(2, QStringLiteral("21")).toInt());

    test::TempHome home;
    const QString archive = home.archivePath();
    if (!bench::prepareArchive(archive, args.value(1)))
        return 1;

    std::optional<ArchiveHistory> historyRead = bench::readArchiveAt(archive);
    if (!historyRead)
        return 1;
    ArchiveHistory history = std::move(*historyRead);

    const QByteArray diametrale = "metodo: Diametrale di Bari\nnumeri: diam(BA1)\nsorte: estratto\nruote: BA\ncolpi: 9\n";
    const stats::Method bari = method(diametrale);
    const stats::Method tutte =
        method("metodo: t\nnumeri: NA1, NA2, diam(NA1), dist(NA1, NA2)\nsorte: ambo\nruote: TT\ncolpi: 18\n");
    const stats::Method varying =
        method("metodo: v\nnumeri: BA1 + k\nsorte: estratto\nruote: BA\ncolpi: 9\n");

    int cases = 0, tutteCases = 0;
    const double oneMs = bench::medianMs(runs, [&] { cases = int(stats::MethodCheck::run(history.draws, bari, {}).cases.size()); });
    const double tutteMs =
        bench::medianMs(runs, [&] { tutteCases = int(stats::MethodCheck::run(history.draws, tutte, {}).cases.size()); });
    const int fewer = std::max(3, runs / 3);
    const double varyMs = bench::medianMs(fewer, [&] { stats::MethodVariation::run(history.draws, varying, {}, 1, 90); });

    const QString file = home.path() + QStringLiteral("/bari.qvm");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(diametrale) != diametrale.size())
        return 1;
    out.close();
    QString errors;
    if (!run({QStringLiteral("method"), file}, &errors)) {
        std::fprintf(stderr, "quintavio-archive method failed:\n%s\n", qPrintable(errors));
        return 1;
    }
    const double processMs = bench::medianMs(fewer, [&] { run({QStringLiteral("method"), file}); });

    std::printf("history: %zu draws, %s to %s\n", history.draws.size(),
                qPrintable(history.draws.front().date.toString(Qt::ISODate)),
                qPrintable(history.draws.back().date.toString(Qt::ISODate)));
    std::printf("median milliseconds (the check on the history in memory):\n");
    std::printf("  diam(BA1) estratto on BA, 9 colpi (%d cases)              %8.2f   (target 20)\n", cases, oneMs);
    std::printf("  4 numbers ambo on TT, 18 colpi (%d cases)                 %8.2f\n", tutteCases, tutteMs);
    std::printf("  --vary k=1..90, BA1 + k estratto on BA, 9 colpi          %8.2f   (target 1000)\n", varyMs);
    std::printf("  quintavio-archive method bari.qvm, the whole process     %8.2f   (reading the archive included)\n",
                processMs);
    return 0;
}
