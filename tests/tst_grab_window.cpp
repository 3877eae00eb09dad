// The grabber key clicked in the running window on a real X screen with a window
// manager: which file the picture goes to before and after a project file is saved, the
// picture against what an independent tool reads from the screen, the key left out of
// it, and a capture path that cannot be written.

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/ProjectDialog.h"
#include "app/MainWindow.h"
#include "archive/Archive.h"
#include "desktop/DesktopOpener.h"
#include "support/ArchiveFixture.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace quintavio;

namespace {

// The running program over a small archive, shown on the screen with its frame, the
// splash panel clicked away, the current folder a fresh temporary one. What would be
// opened and what the error box would show are recorded instead.
class Running
{
public:
    Running()
    {
        m_ok = m_workFolder.isValid() && test::makeArchive(m_home.archivePath(), test::defaultTables(3));
        if (!m_ok)
            return;
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_workFolder.path());
        DesktopOpener::setOpenerForTests([this](const QString &file) { m_opened << file; });
        setErrorBoxHook([this](const QString &message) { m_errors << message; });

        m_archive = std::make_unique<Archive>();
        window.bindArchive(*m_archive);
        m_archive->open();
        window.showCentered();
        m_ok = QTest::qWaitForWindowExposed(&window)
            // The window manager's frame extents arrive after the window is mapped.
            && QTest::qWaitFor([this] { return window.frameGeometry() != window.geometry(); })
            && test::waitForControl(window, QLatin1String(control::grabber));
        // A missing control fails the case by its name, and the run is not ok.
        QWidget *splash = FIND_CONTROL(QWidget, window, QLatin1String(control::splashPicture));
        m_key = FIND_CONTROL(QAbstractButton, window, QLatin1String(control::grabber));
        m_ok = m_ok && splash && m_key;
        if (splash)
            QTest::mouseClick(splash, Qt::LeftButton);
        // Let the window manager finish drawing the frame and the focus before any capture.
        QTest::qWait(300);
    }
    ~Running()
    {
        ProjectDialog::setAnswerForTests({});
        DesktopOpener::setOpenerForTests({});
        setErrorBoxHook({});
        if (!m_oldFolder.isEmpty())
            QDir::setCurrent(m_oldFolder);
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

    bool ok() const { return m_ok; }
    QString folder() const { return m_workFolder.path(); }
    QAbstractButton *key() const { return m_key; } // not null once ok()

    void clickGrabber()
    {
        QTest::mouseClick(m_key, Qt::LeftButton);
        // Let the screen settle again before anything else reads it.
        QTest::qWait(100);
    }

    // "Salva" with the name typed in its dialog.
    void saveProject(const QString &typed)
    {
        ProjectDialog::setAnswerForTests([typed](QFileDialog &) { return std::optional<QString>(typed); });
        if (auto *save = FIND_CONTROL(QAbstractButton, window, QLatin1String(control::saveNotesKey)))
            QTest::mouseClick(save, Qt::LeftButton);
        ProjectDialog::setAnswerForTests({});
    }

    void showPage(int index)
    {
        REQUIRE_CONTROL(pages, QTabWidget, window, QLatin1String(control::pages));
        pages->setCurrentIndex(index);
        QTest::qWait(100);
    }

    // Where the key lies in a picture of the window's frame.
    QRect keyInPicture() const
    {
        const QPoint topLeft = key()->mapTo(&window, QPoint(0, 0)) + window.geometry().topLeft()
            - window.frameGeometry().topLeft();
        return QRect(topLeft, key()->size());
    }

    const QStringList &opened() const { return m_opened; }
    const QStringList &errors() const { return m_errors; }

    MainWindow window;

private:
    test::TempHome m_home;
    QTemporaryDir m_workFolder;
    QString m_oldFolder;
    std::unique_ptr<Archive> m_archive;
    QStringList m_opened;
    QStringList m_errors;
    bool m_ok = false;
    QAbstractButton *m_key = nullptr;
};

// The screen's rectangle as ImageMagick's import reads it from the root window.
QImage screenshotByImport(const QRect &rect, const QString &folder)
{
    const QString file = folder + QStringLiteral("/import.png");
    QFile::remove(file);
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                  QStringLiteral("-crop"), crop, QStringLiteral("+repage"), QStringLiteral("png:") + file});
    if (!import.waitForFinished(30000) || import.exitCode() != 0)
        return {};
    const QImage image(file);
    QFile::remove(file);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage readBmp(const QString &file)
{
    return QImage(file, "BMP").convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of the same size first differ within `area`, empty when they agree.
QString firstDifference(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 against %4")
                    .arg(x).arg(y).arg(a.pixelColor(x, y).name(), b.pixelColor(x, y).name());
    return {};
}

} // namespace

class TestGrabWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstClickCapturesWholeWindowWithoutKey();
    void captureFollowsProjectFile();
    void unwritableCapturePath_data();
    void unwritableCapturePath();
};

void TestGrabWindow::init()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager (DISPLAY is not set)");
}

void TestGrabWindow::firstClickCapturesWholeWindowWithoutKey()
{
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QSKIP("ImageMagick's import is not installed");
    Running run;
    QVERIFY2(run.ok(), "the window did not come up with a frame: is a window manager running?");
    QVERIFY(run.window.capturePath().isEmpty());

    const QRect frame = run.window.frameGeometry();
    QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(frame), "the window lies beyond the screen");
    const QRect keyArea = run.keyInPicture();
    run.clickGrabber();

    const QString file = QDir(run.folder()).absoluteFilePath(QStringLiteral("catturatemporanea.bmp"));
    QVERIFY2(run.errors().isEmpty(), qPrintable(run.errors().join(u'\n')));
    QCOMPARE(run.opened(), QStringList{file});
    QVERIFY(run.key()->isVisible());
    const QImage picture = readBmp(file);
    QCOMPARE(picture.size(), frame.size());
    QVERIFY(picture.width() > run.window.width() || picture.height() > run.window.height());

    // The screen as it shows the window with the key, and as it shows it without.
    const QImage withKey = screenshotByImport(frame, run.folder());
    run.key()->hide();
    QTest::qWait(200);
    const QImage withoutKey = screenshotByImport(frame, run.folder());
    run.key()->show();
    QVERIFY2(!withKey.isNull() && !withoutKey.isNull(), "import could not read the screen");

    // Title bar, frame, draw table and pages exactly as the screen shows them; where the
    // key is, what lies beneath it.
    QString difference = firstDifference(picture, withoutKey, picture.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference = firstDifference(picture, withKey, keyArea);
    QVERIFY2(!difference.isEmpty(), "the picture shows the grabber key");
}

void TestGrabWindow::captureFollowsProjectFile()
{
    Running run;
    QVERIFY2(run.ok(), "the window did not come up with a frame: is a window manager running?");
    const QString temporary = QDir(run.folder()).absoluteFilePath(QStringLiteral("catturatemporanea.bmp"));

    // Two clicks before any project file: the second replaces the first picture.
    run.clickGrabber();
    const QImage first = readBmp(temporary);
    run.showPage(1);
    run.clickGrabber();
    const QImage second = readBmp(temporary);
    QVERIFY(!first.isNull());
    QCOMPARE(second.size(), first.size());
    QVERIFY2(second != first, "the second click left the first picture");

    // After "Salva" of metodo.qvp the picture goes beside it, every click to the same file.
    const QString projects = run.folder() + QStringLiteral("/metodi");
    QVERIFY(QDir().mkpath(projects));
    run.saveProject(projects + QStringLiteral("/metodo"));
    const QString beside = projects + QStringLiteral("/metodo.qvp.bmp");
    QCOMPARE(run.window.capturePath(), beside);
    run.showPage(2);
    run.clickGrabber();
    const QImage third = readBmp(beside);
    run.showPage(0);
    run.clickGrabber();
    const QImage fourth = readBmp(beside);

    QVERIFY2(run.errors().isEmpty(), qPrintable(run.errors().join(u'\n')));
    QCOMPARE(run.opened(), (QStringList{temporary, temporary, beside, beside}));
    QCOMPARE(third.size(), run.window.frameGeometry().size());
    QVERIFY2(fourth != third, "the second click after saving left the first picture");
    QCOMPARE(readBmp(temporary), second);
    QCOMPARE(QDir(projects).entryList(QDir::Files),
             (QStringList{QStringLiteral("metodo.qvp"), QStringLiteral("metodo.qvp.bmp")}));
    QCOMPARE(QDir(run.folder()).entryList(QDir::Files), QStringList{QStringLiteral("catturatemporanea.bmp")});
    QVERIFY(run.key()->isVisible());
}

void TestGrabWindow::unwritableCapturePath_data()
{
    QTest::addColumn<bool>("folderIsAFile");

    QTest::newRow("project folder removed after saving") << false;
    // The tests run as root, who may write in any folder; nobody can write under a file.
    QTest::newRow("project folder is a regular file") << true;
}

void TestGrabWindow::unwritableCapturePath()
{
    QFETCH(bool, folderIsAFile);

    Running run;
    QVERIFY2(run.ok(), "the window did not come up with a frame: is a window manager running?");
    const QString projects = run.folder() + QStringLiteral("/metodi");
    if (folderIsAFile) {
        QFile blocker(projects);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // This save fails too, but the capture path is already set from the name.
        run.saveProject(projects + QStringLiteral("/metodo"));
        QCOMPARE(run.errors().size(), 1);
    } else {
        QVERIFY(QDir().mkpath(projects));
        run.saveProject(projects + QStringLiteral("/metodo"));
        QVERIFY(run.errors().isEmpty());
        QVERIFY(QDir(projects).removeRecursively());
    }
    const QString file = projects + QStringLiteral("/metodo.qvp.bmp");
    QCOMPARE(run.window.capturePath(), file);

    run.clickGrabber();
    QVERIFY(!run.errors().isEmpty());
    const QString message = run.errors().constLast();
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(file);
    QVERIFY2(message.startsWith(prefix), qPrintable(message));
    QVERIFY2(message.size() > prefix.size(), "the reason is missing");
    QVERIFY(run.opened().isEmpty());
    QVERIFY(run.key()->isVisible());
    QCOMPARE(QDir(run.folder()).entryList(QDir::Files).size(), folderIsAFile ? 1 : 0);
}

int main(int argc, char **argv)
{
    // Without an X display every test skips.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A blinking text cursor would make two readings of the same screen differ.
    QApplication::setCursorFlashTime(0);
    TestGrabWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grab_window.moc"
