#include "desktop/Grabber.h"

#include "desktop/DesktopOpener.h"

#include "common/WholeFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace quintavio {

namespace {

// Hands every pending paint of our windows to the display server and waits until the
// server has carried it out. The round trip of sync() also brings in the expose events
// that the server has queued meanwhile, so the events are processed a second time.
// User input is left queued: this runs inside a click and must not start another.
void flushToScreen()
{
    constexpr auto flags = QEventLoop::ExcludeUserInputEvents;
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(flags);
        QGuiApplication::sync();
    }
}

} // namespace

QString captureFileName(const QString &capturePath)
{
    if (!capturePath.isEmpty())
        return capturePath;
    return QDir::current().absoluteFilePath(QStringLiteral("catturatemporanea.bmp"));
}

QImage grabWindowFrame(QWindow *window)
{
    if (window == nullptr)
        throw Error(QStringLiteral("There is no window to capture."));

    flushToScreen();

    const QRect frame = window->frameGeometry();
    if (frame.isEmpty())
        throw Error(QStringLiteral("The window to capture has no size on the screen."));

    const qreal ratio = window->devicePixelRatio();
    QImage picture(frame.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);

    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect screenRect = screen->geometry();
        const QRect part = frame.intersected(screenRect);
        if (part.isEmpty())
            continue;
        // With no window given, the screen is read at coordinates relative to its own
        // top left corner, covering windows and the window manager's frame included.
        const QPoint local = part.topLeft() - screenRect.topLeft();
        const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
        if (shot.isNull()) {
            throw Error(QStringLiteral(
                "The screen cannot be read on this desktop. On a Wayland desktop start the "
                "program on its X display (QT_QPA_PLATFORM=xcb)."));
        }
        painter.drawPixmap(QRectF(part.topLeft() - frame.topLeft(), part.size()), shot,
                           QRectF(shot.rect()));
    }
    painter.end();
    return picture;
}

void writeCapture(const QImage &image, const QString &fileName)
{
    const auto fail = [&fileName](const QString &reason) {
        throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(fileName), reason));
    };
    if (image.isNull())
        fail(QStringLiteral("The picture is empty."));

    // Encoded in memory first: the file then takes the whole picture or is left as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        fail(QStringLiteral("The picture could not be encoded as BMP."));
    if (const auto reason = writeWholeFile(fileName, bytes))
        fail(*reason);
}

QString captureWindow(QWindow *window, const QString &capturePath)
{
    const QString fileName = captureFileName(capturePath);
    writeCapture(grabWindowFrame(window), fileName);
    DesktopOpener::open(fileName);
    return fileName;
}

} // namespace quintavio
