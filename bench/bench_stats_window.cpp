// The step of the draw table with the statistics window open: for each view shown in
// turn, the draw table steps ("Avanti") onto STEPS random draws of the whole history (the
// same draws for every view), each step timed from the move until both windows have
// computed and painted the new state; first with the statistics window closed.
//
//   bench_stats_window [ARCHIVE] [STEPS]
//
// ARCHIVE is an SQLite archive with dates; without it (or given as ""), one is built in
// a temporary folder by importing the three shared files (the 1871-1900 draw database,
// the export and the official history text). STEPS defaults to 1000. Run it on the X
// server (QT_QPA_PLATFORM=xcb) or offscreen; it prints the median, the 95th percentile
// and the longest step of each view, and the time to read the history.
//
// The history is read on a thread of its own: F2 returns at once, and while the reading
// goes on the draw table steps back every 20 ms; the longest of those steps (and of the
// waits between them) is how long the windows froze. Resident memory: run it under
// /usr/bin/time -v (bench/make_large_archive.py makes an archive of 300,000 draws).

#include "app/ControlNames.h"
#include "app/ForecastView.h"
#include "app/MainWindow.h"
#include "app/StatsView.h"
#include "app/StatsWindow.h"
#include "archive/Archive.h"
#include "support/ArchiveFixture.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace quintavio;

namespace {


struct StepTimes
{
    std::vector<double> wall;
    std::vector<double> processor;
};

double at(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    test::TempHome home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int steps = std::max(1, args.value(2, QStringLiteral("1000")).toInt());
    if (!bench::prepareArchive(home.archivePath(), args.value(1)))
        return 1;

    MainWindow window;
    Archive archive;
    window.bindArchive(archive);
    archive.open();
    window.showCentered();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.buildControls();

    // The draw table alone first: what the statistics add is the rest.
    const auto timeSteps = [&](const std::vector<int> &picks, const stats::History &draws) {
        StepTimes times;
        for (int pick : picks) {
            // To the draw before the one picked, then the step timed: "Avanti".
            const Draw &before = draws[size_t(std::max(0, pick - 1))];
            archive.goToDraw(before.year, before.number);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            const double processor = bench::threadMs();
            timer.start();
            archive.nextDraw();
            QCoreApplication::processEvents(); // the repaint of the windows
            times.wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            times.processor.push_back(bench::threadMs() - processor);
        }
        return times;
    };

    QElapsedTimer reading;
    reading.start();
    window.openStatistics();
    const double openMs = double(reading.nsecsElapsed()) / 1e6;
    StatsWindow *stats = window.statsWindow();
    double longestStep = 0, longestWait = 0;
    int stepsMeanwhile = 0;
    while (stats->isReadingHistory()) {
        QElapsedTimer step;
        step.start();
        archive.priorDraw();
        QCoreApplication::processEvents();
        longestStep = std::max(longestStep, double(step.nsecsElapsed()) / 1e6);
        ++stepsMeanwhile;
        QElapsedTimer wait;
        wait.start();
        QTest::qWait(20);
        longestWait = std::max(longestWait, double(wait.nsecsElapsed()) / 1e6 - 20);
    }
    const double readMs = double(reading.nsecsElapsed()) / 1e6;
    std::printf("F2 returned in %.1f ms; while the history was read, %d steps of the draw table, the longest %.1f ms, "
                "the event loop late by at most %.1f ms\n",
                openMs, stepsMeanwhile, longestStep, longestWait);
    archive.lastDraw();
    QCoreApplication::processEvents();
    if (!QTest::qWaitForWindowExposed(stats))
        return 1;
    const stats::History &draws = stats->history().draws;
    if (draws.empty()) {
        std::fprintf(stderr, "no history: %s\n", qPrintable(stats->history().problem));
        return 1;
    }
    std::printf("history: %zu draws from %s to %s, read and indexed in %.1f ms from F2\n", draws.size(),
                qPrintable(draws.front().date.toString(Qt::ISODate)), qPrintable(draws.back().date.toString(Qt::ISODate)),
                readMs);
    if (auto *forecast = qobject_cast<ForecastView *>(stats->view(StatsWindow::View::Forecast)))
        forecast->setForecast(QStringLiteral("12 34 56"), QStringLiteral("TT"), 18);

    QRandomGenerator random(20231);
    std::vector<int> picks(static_cast<size_t>(steps));
    for (int &pick : picks)
        pick = int(random.bounded(quint32(draws.size())));

    std::printf("%-22s %10s %10s %10s %12s %10s   (ms per step, %d steps; wall time, then this thread's processor time)\n",
                "view", "median", "95%", "longest", "cpu median", "cpu 95%", steps);
    const auto print = [](const char *name, const StepTimes &times) {
        std::printf("%-22s %10.2f %10.2f %10.2f %12.2f %10.2f\n", name, at(times.wall, 0.5), at(times.wall, 0.95),
                    at(times.wall, 1.0), at(times.processor, 0.5), at(times.processor, 0.95));
    };
    stats->hide();
    print("(statistics closed)", timeSteps(picks, draws));
    stats->show();
    if (!QTest::qWaitForWindowExposed(stats))
        return 1;
    // Every view that follows the draw shown (Metodi checks a period of its own).
    for (const StatsWindow::View shown : StatsWindow::views()) {
        StatsView *view = stats->view(shown);
        if (!view || shown == StatsWindow::View::Methods)
            continue;
        stats->showView(shown);
        QCoreApplication::processEvents();
        print(qPrintable(view->title()), timeSteps(picks, draws));
    }
    return 0;
}
