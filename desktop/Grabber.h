#pragma once

#include "common/Error.h"

#include <QImage>
#include <QString>

class QWindow;

namespace quintavio {

// The file the grabber writes: the capture path when one is set (a project file was
// saved or opened), otherwise "catturatemporanea.bmp" in the current folder, as an
// absolute path.
QString captureFileName(const QString &capturePath);

// Reads the window's outer rectangle (title bar and frame included) from the screen,
// pixel for pixel, after making sure every pending repaint of the window has reached
// the display. What covers the window shows as the screen shows it; a part of the
// rectangle beyond every screen is black. Throws Error when the windowing
// system does not let the application read the screen.
QImage grabWindowFrame(QWindow *window);

// Writes the picture as a BMP file, replacing a file of that name. Throws Error
// naming the file when it cannot be written; an existing file is then left untouched.
void writeCapture(const QImage &image, const QString &fileName);

// The grabber key's work between hiding and showing the key: reads the window from the
// screen, writes it to captureFileName(capturePath) and opens that file in the desktop's
// viewer. Returns the file written. When the picture cannot be taken or written it
// throws Error and opens nothing.
QString captureWindow(QWindow *window, const QString &capturePath);

} // namespace quintavio
