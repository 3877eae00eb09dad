#include "desktop/DesktopOpener.h"
#include "desktop/Grabber.h"
#include "desktop/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>

using namespace quintavio;

namespace {

// The main window's own background colour.
const QColor windowBackground(0xF5, 0xB6, 0x5F);

QWidget *colouredChild(QWidget *parent, const QRect &geometry, const QColor &colour)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(geometry);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

// A stand-in for the main window: a few coloured controls and the grabber key.
struct TestWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton *key = nullptr;
    QWidget *red = nullptr;
    QWidget *green = nullptr;

    TestWindow()
    {
        window->setWindowTitle(QStringLiteral("Quintavio 1/2004"));
        window->setFixedSize(420, 330);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, windowBackground);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        red = colouredChild(window.get(), QRect(20, 20, 120, 80), QColor(0xFF, 0x00, 0x00));
        green = colouredChild(window.get(), QRect(160, 20, 120, 80), QColor(0x00, 0xC0, 0x00));
        colouredChild(window.get(), QRect(20, 120, 260, 60), QColor(0xC0, 0xC0, 0xC0));
        key = new QPushButton(QStringLiteral("   Grabber     "), window.get());
        key->setGeometry(20, 290, 121, 18);
    }

    // Where a child lies in the captured picture, whose origin is the frame's corner.
    QRect inPicture(const QWidget *child) const
    {
        const QPoint clientOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
        return child->geometry().translated(clientOffset);
    }
};

bool waitForFrame(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // The window manager's frame extents arrive after the window is mapped.
    return QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); });
}

// The same rectangle of the screen as read by an independent tool.
QImage screenshotByImport(const QRect &rect, const QString &folder)
{
    const QString file = folder + QStringLiteral("/import.png");
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                  QStringLiteral("-crop"), crop, QStringLiteral("+repage"),
                  QStringLiteral("png:") + file});
    if (!import.waitForFinished(30000) || import.exitCode() != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of the same size differ in colour (the colour space tag that a PNG
// may carry does not count), empty when they agree pixel for pixel.
QString firstDifference(const QImage &picture, const QImage &screenshot)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != screenshot.pixel(x, y))
                return QStringLiteral("at %1,%2 the picture has %3, the screen %4")
                    .arg(x).arg(y)
                    .arg(picture.pixelColor(x, y).name(), screenshot.pixelColor(x, y).name());
    return {};
}

// The first pixel of the area that differs from the colour, if any.
std::optional<QPoint> pixelNotOf(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).rgb() != colour.rgb())
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace

class TestGrabber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captureFileName_data();
    void captureFileName();
    void writeReplacesFile();
    void writeFailureNamesFile_data();
    void writeFailureNamesFile();
    void preferXcbOnWayland_data();
    void preferXcbOnWayland();
    void failedCaptureOpensNothing();
    void openerTellsWhenNoProgramOpens_data();
    void openerTellsWhenNoProgramOpens();
    void captureMatchesScreen_data();
    void captureMatchesScreen();
    void cleanup();
};

void TestGrabber::cleanup()
{
    DesktopOpener::setOpenerForTests({});
    DesktopOpener::setFailureReport({});
}

// The desktop's opener, xdg-open, stands in as a script that notes its argument and ends
// with the status given; "missing" leaves it out of PATH altogether. When no program
// takes the picture the report says where it was written; the name reaches xdg-open as
// one argument, blanks and quotes included.
void TestGrabber::openerTellsWhenNoProgramOpens_data()
{
    QTest::addColumn<QString>("xdgOpen"); // "missing" or the script's exit status
    QTest::addColumn<QString>("reason");  // empty: the file opened, nothing reported
    QTest::newRow("xdg-utils not installed") << "missing" << "xdg-open (package xdg-utils) is not installed";
    QTest::newRow("no program for pictures") << "3" << "xdg-open found no program for it (status 3)";
    QTest::newRow("opened") << "0" << QString();
}

void TestGrabber::openerTellsWhenNoProgramOpens()
{
    QFETCH(QString, xdgOpen);
    QFETCH(QString, reason);
    QTemporaryDir bin;
    const QString picture = bin.filePath(QStringLiteral("cattura 'di prova'.bmp"));
    const QString noted = bin.filePath(QStringLiteral("argument"));
    if (xdgOpen != QLatin1String("missing")) {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(noted, xdgOpen).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    QStringList reports;
    DesktopOpener::setFailureReport([&reports](const QString &message) { reports << message; });
    DesktopOpener::open(picture);
    qputenv("PATH", oldPath);

    if (xdgOpen != QLatin1String("missing")) {
        const auto argument = [&noted] {
            QFile file(noted);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_COMPARE(argument(), picture);
    }
    if (reason.isEmpty()) {
        QTest::qWait(300); // a report, were one to come, would follow the script's end
        QCOMPARE(reports, QStringList());
    } else {
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports.constFirst(), QStringLiteral("The picture was written to \"%1\", but no program could open it: %2. "
                                                      "Open the file with an image viewer, or install one together with "
                                                      "xdg-utils.")
                                           .arg(picture, reason));
    }
}

void TestGrabber::captureFileName_data()
{
    QTest::addColumn<QString>("capturePath");
    QTest::addColumn<QString>("expectedInFolder"); // empty: the capture path itself

    QTest::newRow("before any project file") << QString() << QStringLiteral("catturatemporanea.bmp");
    QTest::newRow("after saving metodo.qvp")
        << QStringLiteral("/home/studio/metodi/metodo.qvp.bmp") << QString();
}

void TestGrabber::captureFileName()
{
    QFETCH(QString, capturePath);
    QFETCH(QString, expectedInFolder);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString name = quintavio::captureFileName(capturePath);
    QDir::setCurrent(previous);

    if (expectedInFolder.isEmpty())
        QCOMPARE(name, capturePath);
    else
        QCOMPARE(name, QDir(folder.path()).absoluteFilePath(expectedInFolder));
}

void TestGrabber::writeReplacesFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("metodo.qvp.bmp"));

    QImage first(60, 40, QImage::Format_RGB32);
    first.fill(QColor(0x12, 0x34, 0x56));
    first.setPixelColor(5, 7, QColor(0xFE, 0x01, 0x80));
    writeCapture(first, file);
    QImage read(file, "BMP");
    QCOMPARE(read.size(), first.size());
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), first);

    // A second capture of another size and colour replaces the first without a question.
    QImage second(30, 90, QImage::Format_RGB32);
    second.fill(QColor(0xF5, 0xB6, 0x5F));
    writeCapture(second, file);
    read = QImage(file, "BMP");
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), second);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("metodo.qvp.bmp")});
}

void TestGrabber::writeFailureNamesFile_data()
{
    QTest::addColumn<QString>("relativeName");

    QTest::newRow("project folder no longer exists") << QStringLiteral("gone/metodo.qvp.bmp");
    QTest::newRow("parent is a regular file") << QStringLiteral("plain.txt/metodo.qvp.bmp");
    QTest::newRow("name is a folder") << QStringLiteral("folder.bmp");
}

void TestGrabber::writeFailureNamesFile()
{
    QFETCH(QString, relativeName);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.bmp")));

    const QString file = folder.filePath(relativeName);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    try {
        writeCapture(image, file);
        QFAIL("writing succeeded where it cannot");
    } catch (const Error &error) {
        const QString message = QString::fromUtf8(error.what());
        const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(file);
        QVERIFY2(message.startsWith(prefix), qPrintable(message));
        QVERIFY2(message.size() > prefix.size(), "the reason is missing");
    }
    QVERIFY(!QFileInfo(file).isFile());
}

void TestGrabber::preferXcbOnWayland_data()
{
    // A null text stands for a variable that is not set.
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray unset;
    QTest::newRow("Wayland session with XWayland") << QByteArray("wayland") << QByteArray("wayland-0")
                                                   << QByteArray(":0") << unset << QByteArray("xcb");
    QTest::newRow("Wayland display only") << unset << QByteArray("wayland-0") << QByteArray(":1")
                                          << unset << QByteArray("xcb");
    QTest::newRow("Wayland without X display") << QByteArray("wayland") << QByteArray("wayland-0")
                                               << unset << unset << unset;
    QTest::newRow("user chose a platform") << QByteArray("wayland") << QByteArray("wayland-0")
                                           << QByteArray(":0") << QByteArray("wayland")
                                           << QByteArray("wayland");
    QTest::newRow("X11 session") << QByteArray("x11") << unset << QByteArray(":0") << unset << unset;
}

void TestGrabber::preferXcbOnWayland()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, expected);

    const QList<QByteArray> names{"XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"};
    const QList<QByteArray> values{sessionType, waylandDisplay, display, platform};
    QList<std::optional<QByteArray>> saved;
    for (int i = 0; i < names.size(); ++i) {
        const char *name = names.at(i).constData();
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (values.at(i).isNull())
            qunsetenv(name);
        else
            qputenv(name, values.at(i));
    }

    quintavio::preferXcbOnWayland();
    const bool isSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const QByteArray result = qgetenv("QT_QPA_PLATFORM");

    for (int i = 0; i < names.size(); ++i) {
        if (saved.at(i))
            qputenv(names.at(i).constData(), *saved.at(i));
        else
            qunsetenv(names.at(i).constData());
    }

    QCOMPARE(isSet, !expected.isNull());
    QCOMPARE(result, expected);
}

void TestGrabber::failedCaptureOpensNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QWidget window;
    window.resize(200, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool opened = false;
    DesktopOpener::setOpenerForTests([&opened](const QString &) { opened = true; });
    const QString capturePath = folder.filePath(QStringLiteral("gone/metodo.qvp.bmp"));
    QVERIFY_THROWS_EXCEPTION(Error, captureWindow(window.windowHandle(), capturePath));
    QVERIFY(!opened);
}

void TestGrabber::captureMatchesScreen_data()
{
    QTest::addColumn<QString>("layout");

    QTest::newRow("window alone") << QStringLiteral("alone");
    QTest::newRow("another window lies over it") << QStringLiteral("covered");
    QTest::newRow("partly beyond the screen edge") << QStringLiteral("beyond edge");
}

void TestGrabber::captureMatchesScreen()
{
    QFETCH(QString, layout);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager (DISPLAY is not set)");
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QSKIP("ImageMagick's import is not installed");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const auto restoreFolder = qScopeGuard([&previous] { QDir::setCurrent(previous); });

    TestWindow main;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    main.window->move(layout == QLatin1String("beyond edge") ? QPoint(screen.right() - 200, 150)
                                                             : QPoint(120, 100));
    QVERIFY2(waitForFrame(main.window.get()), "the window got no frame: is a window manager running?");
    if (layout == QLatin1String("beyond edge") && screen.contains(main.window->frameGeometry()))
        QSKIP("the window manager keeps the window inside the screen");

    std::unique_ptr<QWidget> cover;
    if (layout == QLatin1String("covered")) {
        cover = std::make_unique<QWidget>();
        cover->setWindowTitle(QStringLiteral("over"));
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, QColor(0xFF, 0x00, 0xFF));
        cover->setPalette(palette);
        cover->setAutoFillBackground(true);
        cover->setFixedSize(160, 120);
        // Over the right half of the green control and beyond the window's right edge.
        const QPoint greenOnScreen = main.green->mapToGlobal(QPoint(60, 40));
        cover->move(greenOnScreen);
        QVERIFY2(waitForFrame(cover.get()), "the covering window got no frame");
        cover->raise();
        cover->activateWindow();
    }
    // Let the window manager finish drawing frames and focus before the screen is read.
    QTest::qWait(300);

    QString opened;
    DesktopOpener::setOpenerForTests([&opened](const QString &fileName) { opened = fileName; });

    // The click: no events are processed between hiding the key and reading the screen,
    // so the capture itself must bring the repaint to the screen.
    const QRect frame = main.window->frameGeometry();
    const QRect keyArea = main.inPicture(main.key);
    main.key->hide();
    const QString file = captureWindow(main.window->windowHandle(), QString());

    const QRect onScreen = frame.intersected(screen);
    const QImage screenshot = screenshotByImport(onScreen, folder.path());
    main.key->show();
    QVERIFY2(!screenshot.isNull(), "import could not read the screen");

    QCOMPARE(opened, QDir(folder.path()).absoluteFilePath(QStringLiteral("catturatemporanea.bmp")));
    const QImage picture = QImage(file, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), frame.size());
    QVERIFY(picture.height() > main.window->height()); // title bar and frame included

    const QRect shown = onScreen.translated(-frame.topLeft());
    QCOMPARE(screenshot.size(), shown.size());
    const QString difference = firstDifference(picture.copy(shown), screenshot);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // Nothing of the window where it lies beyond the screen.
    if (shown != picture.rect()) {
        const QRect beyond(shown.right() + 1, 0, picture.width() - shown.width(), picture.height());
        const auto notBlack = pixelNotOf(picture, beyond, Qt::black);
        QVERIFY2(!notBlack, "a pixel beyond the screen edge is not black");
    }

    // The key is gone from the picture: its place shows the window's background.
    const auto keyPixel = pixelNotOf(picture, keyArea, windowBackground);
    QVERIFY2(!keyPixel, "the grabber key shows in the picture");
    // The controls show in their colours, and a covering window as it lies over them.
    const QPoint redCentre = main.inPicture(main.red).center();
    QCOMPARE(picture.pixelColor(redCentre), QColor(0xFF, 0x00, 0x00));
    if (cover) {
        const QPoint coverCorner = cover->geometry().topLeft() - frame.topLeft();
        QCOMPARE(picture.pixelColor(coverCorner + QPoint(5, 5)), QColor(0xFF, 0x00, 0xFF));
    }
}

int main(int argc, char **argv)
{
    // Without an X display the screen tests skip; the others still run.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestGrabber test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grabber.moc"
