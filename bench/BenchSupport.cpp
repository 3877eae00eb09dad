#include "BenchSupport.h"

#include "support/ToolRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace quintavio::bench {

bool importSharedHistory()
{
    const QString data = QStringLiteral(QUINTAVIO_SHARED_DIR "/data/");
    for (const char *file : {"lotto-1871-1900.sqlite3", "lotto.csv", "storico.txt"}) {
        const QString path = data + QLatin1String(file);
        test::Run run;
        for (const QStringList &arguments : {QStringList{QStringLiteral("import"), QStringLiteral("--prefer-file"), path},
                                             QStringList{QStringLiteral("import"), path}}) {
            run = test::runTool(arguments, QProcessEnvironment::systemEnvironment(), 600000);
            if (run.status == 0)
                break;
        }
        if (run.status != 0) {
            std::fprintf(stderr, "importing %s failed; give an archive with dates instead:\n%s\n", file,
                         qPrintable(run.err));
            return false;
        }
    }
    return true;
}

bool prepareArchive(const QString &path, const QString &given)
{
    QDir().mkpath(QFileInfo(path).path());
    if (given.isEmpty())
        return importSharedHistory();
    if (!QFile::copy(given, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(given));
        return false;
    }
    return true;
}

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

double medianMs(int runs, const std::function<void()> &work)
{
    return medianMs(runs, [] {}, work);
}

Spread spread(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Spread s;
    s.median = ms[ms.size() / 2];
    s.worst = ms.back();
    for (double m : ms)
        s.mean += m;
    s.mean /= double(ms.size());
    return s;
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::optional<ArchiveHistory> readArchiveAt(const QString &path)
{
    ArchiveHistory history;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return std::nullopt;
        }
        history = readArchiveHistory(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    if (history.draws.empty()) {
        std::fprintf(stderr, "the archive holds no draws\n");
        return std::nullopt;
    }
    return history;
}

} // namespace quintavio::bench
