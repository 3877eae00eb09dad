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

// The processor time of this thread in milliseconds: what the step costs the program,
// apart from the X server's drawing and from other programs sharing the processors.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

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
            const double processor = threadMs();
            timer.start();
            archive.nextDraw();
            QCoreApplication::processEvents(); // the repaint of the windows
            times.wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            times.processor.push_back(threadMs() - processor);
        }
        return times;
    };

    QElapsedTimer reading;
    reading.start();
    window.openStatistics();
    const double readMs = double(reading.nsecsElapsed()) / 1e6;
    StatsWindow *stats = window.statsWindow();
    if (!QTest::qWaitForWindowExposed(stats))
        return 1;
    const stats::History &draws = stats->history().draws;
    if (draws.empty()) {
        std::fprintf(stderr, "no history: %s\n", qPrintable(stats->history().problem));
        return 1;
    }
    std::printf("history: %zu draws from %s to %s, opening the window and reading it %.1f ms\n", draws.size(),
                qPrintable(draws.front().date.toString(Qt::ISODate)), qPrintable(draws.back().date.toString(Qt::ISODate)),
                readMs);
    if (auto *forecast = qobject_cast<ForecastView *>(stats->view(7)))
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
    // The views that follow the draw shown: all but Metodi (8), which checks a method
    // over the whole history only when asked.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 9}) {
        StatsView *view = stats->view(i);
        if (!view)
            continue;
        stats->showView(i);
        QCoreApplication::processEvents();
        print(qPrintable(view->title()), timeSteps(picks, draws));
    }
    return 0;
}
