#pragma once

#include <QObject>
#include <QPointer>

#include <array>

class QCheckBox;
class QToolButton;
class QWidget;

namespace quintavio {

class Archive;
class DrawTable;

// The row along the bottom of the window: "Correggi", "Indietro", "Avanti", "Ultima",
// "Quadro sempre Sopra" and the grabber, with their handlers. Its controls are the
// window's own children, placed over the pages and under the splash panel as the window
// was drawn, so the row is a builder and handler of controls rather than a panel: a
// panel would come between the window and its controls. Without an archive bound the
// draw keys do nothing.
class BottomRow : public QObject
{
    Q_OBJECT

public:
    BottomRow(QWidget *window, DrawTable &drawTable);

    void bindArchive(Archive &archive);

    // Puts the row's controls in their Tab order right after `previous`.
    void placeInTabOrderAfter(QWidget *previous);

public Q_SLOTS:
    // The picture the grabber writes: the project file's name followed by ".bmp".
    void setCapturePath(const QString &path) { m_capturePath = path; }
    // "Indietro", "Avanti", "Ultima" (also Page Up, Page Down, Ctrl+End).
    void stepBack();
    void stepForward();
    void goToLastDraw();
    // Every wheel to the draw of a year and number, or the last before it: an ordinary
    // move, writing a pending correction first; a refused write stops it.
    void goToDraw(int year, int number);

private Q_SLOTS:
    void beginCorrection();
    void toggleStayOnTop();
    void grabWindow();

private:
    QWidget *m_window;
    DrawTable &m_drawTable;
    QPointer<Archive> m_archive;
    std::array<QWidget *, 6> m_tabOrder{};
    QCheckBox *m_stayOnTop = nullptr;
    QToolButton *m_grabberKey = nullptr;
    QString m_capturePath;
};

} // namespace quintavio
