#pragma once

#include <QString>

class QWidget;

namespace quintavio {

// The program's guide in Italian (F1 in either window): how to bring the history in, the
// two windows, every view and every key. Its text is one resource, guida.html, kept with
// the user guide of README.md.
QString guideHtml();

// Shows the guide beside `window`, the one already open brought forward.
void showGuide(QWidget *window);

// F1 in `window` (wherever the focus is in it) opens the guide; the key's entry is named
// "Guida" for the window's context menu.
void addGuideKey(QWidget *window);

} // namespace quintavio
