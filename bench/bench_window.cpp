// Benchmarks of the main window over a real SQLite archive.
//
//   bench_window make-archive HOME DRAWS   writes HOME/zentovar/zentovar.db with DRAWS draws per wheel
//   bench_window startup                   start-up on the archive behind the alias (HOME), ends at
//                                          the window's first paint
//   bench_window ready                     the same, ends when the controls under the splash (the
//                                          three pages with them) are built and show the most
//                                          recent draw
//   bench_window bare                      a bare Qt window of the same size, ends at its first paint
//   bench_window bare-text                 the same with one line of text in it
//   bench_window steps                     the time of each start-up step inside the process
//   bench_window clicks                    times "Indietro" and "Avanti" on the archive behind the alias
//
// Start-up is timed as a whole process (bench/window.sh); clicks are timed inside the
// process. The start-up modes end the process as soon as the first paint is on the
// screen, without tearing the window down, the bare windows and the program alike: what
// the window does after its first paint (building the controls under the splash, the
// pages with them) is not start-up; `ready` times that as well.

#include "app/ControlNames.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "archive/Archive.h"
#include "support/ArchiveFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSqlQuery>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace quintavio;

namespace {

// Calls back once the first paint is done: the first paint event of the window or any
// control in it posts an event, which runs when the whole paint has reached the screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> painted)
        : m_painted(std::move(painted))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            m_done = true;
            QMetaObject::invokeMethod(this, m_painted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_painted;
    bool m_done = false;
};

int makeArchive(const QString &home, int draws)
{
    std::vector<test::TableContent> tables(10);
    for (int k = 1; k <= 10; ++k) {
        tables[size_t(k - 1)].rows.reserve(size_t(draws));
        for (int d = 0; d < draws; ++d)
            tables[size_t(k - 1)].rows.push_back(test::defaultRow(k, d));
    }
    QString error;
    if (!test::makeArchive(home + QStringLiteral("/zentovar/zentovar.db"), tables, &error)) {
        std::fprintf(stderr, "cannot write the archive: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

double microsecondsPerClick(MainWindow &window, const char *key, int clicks)
{
    auto *button = window.findChild<QAbstractButton *>(QLatin1String(key));
    if (!button)
        return 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clicks; ++i)
        button->click();
    return double(timer.nsecsElapsed()) / 1000.0 / clicks;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("make-archive") && argc == 4) {
        QCoreApplication app(argc, argv);
        return makeArchive(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    }
    QApplication app(argc, argv);
    FirstPaint firstPaint([] { std::_Exit(0); });
    if (mode == QLatin1String("bare") || mode == QLatin1String("bare-text")) {
        QWidget window;
        window.setFixedSize(758, 332);
        // With one line of text the bare window pays, as every window with text does,
        // for loading the system's font configuration.
        QLabel label(mode == QLatin1String("bare-text") ? QStringLiteral("Quintavio") : QString(), &window);
        app.installEventFilter(&firstPaint);
        window.show();
        return QApplication::exec();
    }
    if (mode == QLatin1String("startup")) {
        return startQuintavio([&firstPaint, &app](MainWindow &) {
            app.installEventFilter(&firstPaint);
            QApplication::exec();
        });
    }
    if (mode == QLatin1String("ready")) {
        return startQuintavio([](MainWindow &window) {
            QObject::connect(&window, &MainWindow::controlsBuilt, [] { std::_Exit(0); });
            QApplication::exec();
        });
    }
    if (mode == QLatin1String("steps")) {
        // Where start-up spends its time, step by step, inside one process.
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<MainWindow>();
        const qint64 built = timer.nsecsElapsed();
        Archive archive;
        window->bindArchive(archive);
        archive.open();
        const qint64 opened = timer.nsecsElapsed();
        // The controls under the splash, the pages with them, are built by the window
        // after its first paint; the run ends there.
        qint64 painted = 0;
        qint64 controlsBuilt = 0;
        QObject::connect(window.get(), &MainWindow::controlsBuilt, &app, [&] {
            controlsBuilt = timer.nsecsElapsed();
            QCoreApplication::quit();
        });
        FirstPaint painting([&] { painted = timer.nsecsElapsed(); });
        app.installEventFilter(&painting);
        window->showCentered();
        QApplication::exec();
        const auto afterPaint = [painted](qint64 t) { return t > painted ? (t - painted) / 1e6 : 0.0; };
        std::printf("window with its splash built %.1f ms, archive opened %.1f ms, shown and painted %.1f ms; "
                    "after the first paint, the controls under the splash and the three pages built at "
                    "%.1f ms\n",
                    built / 1e6, (opened - built) / 1e6, (painted - opened) / 1e6, afterPaint(controlsBuilt));
        return 0;
    }
    if (mode == QLatin1String("clicks")) {
        // Opened here rather than through start-up, to move its wheels to the middle.
        MainWindow window;
        Archive archive;
        window.bindArchive(archive);
        archive.open();
        window.showCentered();
        window.buildControls();
        QSqlQuery count(QStringLiteral("select count(*) from bari"), archive.database());
        const int rows = count.next() ? count.value(0).toInt() : 0;
        const int clicks = std::min(1000, rows / 2 - 1);
        // From the middle of the archive: every click moves every wheel.
        for (int i = 0; i < rows / 2; ++i)
            archive.priorDraw();
        const double back = microsecondsPerClick(window, control::stepBack, clicks);
        const double forward = microsecondsPerClick(window, control::stepForward, clicks);
        std::printf("%d draws per wheel: Indietro %.1f us/click, Avanti %.1f us/click (%d clicks each)\n", rows,
                    back, forward, clicks);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_window make-archive HOME DRAWS | startup | ready | steps | bare | bare-text | clicks\n");
    return 2;
}
