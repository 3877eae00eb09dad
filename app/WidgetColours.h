#pragma once

#include "common/Colours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace quintavio {

// Colour words (common/Colours.h) on widgets.

inline QColor fromColorWord(ColorWord word)
{
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

inline ColorWord toColorWord(const QColor &color)
{
    return ColorWord(color.red()) | (ColorWord(color.green()) << 8) | (ColorWord(color.blue()) << 16);
}

// The background of a control: the base of an edit box, the window of anything else.
inline QPalette::ColorRole backgroundRole(const QWidget *w)
{
    return w->backgroundRole();
}

inline void setBackground(QWidget *w, ColorWord word)
{
    // Setting a palette repolishes and repaints the control: skip it when nothing changes.
    if (w->palette().color(w->backgroundRole()) == fromColorWord(word) && w->testAttribute(Qt::WA_SetPalette))
        return;
    QPalette palette = w->palette();
    palette.setColor(w->backgroundRole(), fromColorWord(word));
    w->setPalette(palette);
}

inline ColorWord background(const QWidget *w)
{
    return toColorWord(w->palette().color(w->backgroundRole()));
}

} // namespace quintavio
