#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace quintavio {

// Colours are kept as the window system's 24-bit colour words, 0x00BBGGRR.
using ColorWord = quint32;

inline QColor fromColorWord(ColorWord word)
{
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

inline ColorWord toColorWord(const QColor &color)
{
    return ColorWord(color.red()) | (ColorWord(color.green()) << 8) | (ColorWord(color.blue()) << 16);
}

inline constexpr ColorWord kSilver = 12632256;       // C0 C0 C0, the neutral colour of a cell
inline constexpr ColorWord kYellow = 65535;          // FF FF 00
inline constexpr ColorWord kRed = 255;               // FF 00 00
inline constexpr ColorWord kWindowColor = 6272757;   // F5 B6 5F
inline constexpr ColorWord kMaroon = 128;            // 80 00 00
inline constexpr ColorWord kGray = 8421504;          // 80 80 80
inline constexpr ColorWord kPanelColor = 5220351;    // FF A7 4F
inline constexpr ColorWord kShapeColor = 951258;     // DA 83 0E
inline constexpr ColorWord kNotesColor = 11075583;   // FF FF A8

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
