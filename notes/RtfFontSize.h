#pragma once

#include <QFont>
#include <QtGlobal>

namespace quintavio {

// A font's size in RTF half-points (\fsN). Pixel sizes count at 96 pixels per inch, as the
// notes area's font is given in pixels; the reader and the writer share this rounding so
// that a size survives a save and a load.
inline int rtfHalfPoints(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return qMax(1, qRound(font.pointSizeF() * 2));
    if (font.pixelSize() > 0)
        return qMax(1, qRound(font.pixelSize() * 0.75 * 2));
    return 24;
}

} // namespace quintavio
