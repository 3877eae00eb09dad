#pragma once

#include "app/GridPage.h"
#include "app/NotesPage.h"
#include "app/SearchPage.h"
#include "app/ShownDraw.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QImage;
class QTabWidget;

namespace quintavio {

class Archive;
class BottomRow;
class ClickLabel;
class DrawCell;
class DrawTable;
class StatsWindow;

// The window caption, blanks included.
QString mainWindowCaption();

// The main window: the year and draw number over the draw table on the left, the three
// pages of study tools on the right (SearchPage, GridPage, NotesPage), the bottom row
// (BottomRow), and the splash panel over all of it until the splash picture is clicked.
// Controls carry the object names of app/ControlNames.h. The window opens on the splash
// panel alone; every control under it, the three pages included, is built in one place,
// buildControls(), which the window runs by itself right after its first paint, or
// earlier when the splash is clicked away.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Binds the draw-table cells to the archive's cursors (wheel k's five cells to Query k,
    // the year and draw-number cells to Query1), now or when the cells are built; a cell
    // bound to an open archive shows its field at once. Without an archive bound the
    // draw-table keys do nothing.
    void bindArchive(Archive &archive);

    // Shows the window centred on the screen, the splash panel covering it.
    void showCentered();

    // Builds the controls under the splash, the three pages with them, all at once; later
    // calls do nothing. The window runs it by itself right after its first paint
    // (controlsBuilt tells when): code that needs the controls before that, such as a
    // test of a window never shown, calls it first.
    void buildControls();

    // The controls of each family, all counted from 1 (see app/ControlNames.h); null
    // until the controls are built.
    DrawCell *cell(int n) const;                                                                        // 1..52
    QLineEdit *highlighter(int i) const { return m_searchPage ? m_searchPage->highlighter(i) : nullptr; } // 1..20, box order
    QLineEdit *header(int h) const { return m_gridPage ? m_gridPage->header(h) : nullptr; }               // 1..20
    QLabel *gridCell(int n) const { return m_gridPage ? m_gridPage->gridCell(n) : nullptr; }              // 1..100
    ClickLabel *scaleLabel(int slot) const { return m_gridPage ? m_gridPage->scaleLabel(slot) : nullptr; } // 1..6, top to bottom
    QTextEdit *notes() const { return m_notesPage ? m_notesPage->notes() : nullptr; }

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return m_notesPage ? m_notesPage->capturePath() : QString(); }

    // The draw the table shows (Bari's year and number) and the corrections written so far.
    ShownDraw shownDraw() const;
    // F2 or "Statistiche…": opens the statistics window, or raises it when open; with
    // `typeDate` its date field takes the keyboard ("Vai alla data…", Ctrl+G).
    void openStatistics(bool typeDate = false);
    // The statistics window, null until first opened.
    StatsWindow *statsWindow() const { return m_statsWindow.get(); }

Q_SIGNALS:
    // The controls under the splash and the three pages are built, and bound to the
    // archive when one is.
    void controlsBuilt();
    // The draw table moved, or a correction was written: what the followers show.
    void drawShown(const ShownDraw &draw);

protected:
    bool event(QEvent *event) override;
    // F2, Ctrl+G, and the draw keys Page Up, Page Down and Ctrl+End: keys a control that
    // has the focus does not use itself reach the window.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Notes changed since they were last saved or opened are not lost without a question.
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void hideSplash();

private:
    void bindControls(Archive &archive);
    void buildDrawHeading();
    void buildYearAndDrawCells();
    void buildPageControl();
    void buildSplash(const QImage &picture);
    void buildDrawTableMenu();
    void tellDrawShown();

    DrawTable *m_drawTable = nullptr;
    std::array<DrawCell *, 2> m_yearAndDraw{};
    QTabWidget *m_pages = nullptr;
    SearchPage *m_searchPage = nullptr;
    GridPage *m_gridPage = nullptr;
    NotesPage *m_notesPage = nullptr;
    BottomRow *m_bottomRow = nullptr;
    QFrame *m_splash = nullptr;
    QPointer<Archive> m_archive;
    std::unique_ptr<StatsWindow> m_statsWindow;
    int m_corrections = 0;
    bool m_centred = false;
    bool m_waitingForFirstPaint = false;
};

} // namespace quintavio
