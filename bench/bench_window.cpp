// Benchmarks of the main window over a real SQLite archive.
//
//   bench_window make-archive HOME DRAWS   writes HOME/zentovar/zentovar.db with DRAWS draws per wheel
//   bench_window startup                   start-up on the archive behind the alias (HOME), exits at
//                                          the window's first paint
//   bench_window bare                      a bare Qt window of the same size, exits at its first paint
//   bench_window bare-text                 the same with one line of text in it
//   bench_window steps                     the time of each start-up step inside the process
//   bench_window clicks                    times "Indietro" and "Avanti" on the archive behind the alias
//
// Start-up is timed as a whole process (for example with /usr/bin/time or hyperfine,
// see bench/window.sh); clicks are timed inside the process.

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
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace quintavio;

namespace {

// Quits the application once the window, or any control in it, is first painted.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_done = false;
};

int makeArchive(const QString &home, int draws)
{
    std::vector<test::TableSpec> tables(10);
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
    FirstPaint firstPaint;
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
        app.installEventFilter(&firstPaint);
        window->showCentered();
        QApplication::exec();
        const qint64 painted = timer.nsecsElapsed();
        std::printf("window built %.1f ms, archive opened %.1f ms, shown and painted %.1f ms\n", built / 1e6,
                    (opened - built) / 1e6, (painted - opened) / 1e6);
        return 0;
    }
    if (mode == QLatin1String("clicks")) {
        // Opened here rather than through start-up, to move its wheels to the middle.
        MainWindow window;
        Archive archive;
        window.bindArchive(archive);
        archive.open();
        window.showCentered();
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
    std::fprintf(stderr, "usage: bench_window make-archive HOME DRAWS | startup | steps | bare | bare-text | clicks\n");
    return 2;
}
