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
// panel alone; the controls under it are built right after the window's first paint, or
// earlier when the splash is clicked away or one of them is asked for through the
// accessors below. The search page comes with them; the other two pages follow, or come
// earlier when shown or when one of their controls is asked for.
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

    // Builds every control not built yet: those under the splash, then the pages off view.
    // The window does it by itself once first painted.
    void buildControls();

    // The controls of each family, all counted from 1 (see app/ControlNames.h), built
    // first if need be.
    DrawCell *cell(int n) const;                                                                    // 1..52
    QLineEdit *highlighter(int i) const { return withControls()->m_searchPage->highlighter(i); }   // 1..20, box order
    QLineEdit *header(int h) const { return withControls()->m_gridPage->header(h); }               // 1..20
    QLabel *gridCell(int n) const { return withControls()->m_gridPage->gridCell(n); }              // 1..100
    ClickLabel *scaleLabel(int slot) const { return withControls()->m_gridPage->scaleLabel(slot); } // 1..6, top to bottom

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return withControls()->m_notesPage->capturePath(); }
    QTextEdit *notes() const { return withControls()->m_notesPage->notes(); }

    // The draw the table shows (Bari's year and number) and the corrections written so far.
    ShownDraw shownDraw() const;
    // F2 or "Statistiche…": opens the statistics window, or raises it when open; with
    // `typeDate` its date field takes the keyboard ("Vai alla data…", Ctrl+G).
    void openStatistics(bool typeDate = false);
    // The statistics window, null until first opened.
    StatsWindow *statsWindow() const { return m_statsWindow.get(); }

Q_SIGNALS:
    // The controls under the splash are built, and bound to the archive when one is.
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
    // The window, its controls under the splash built first if they were not yet: an
    // accessor may be the first to ask for one.
    MainWindow *withControls() const;
    void buildControlsUnderSplash();
    bool allBuilt() const;
    void bindControls(Archive &archive);
    void buildDrawHeading();
    void buildYearAndDrawCells();
    void buildPageControl();
    void buildSplash(const QImage &picture);
    void keepBottomRowLast(LazyPage *page);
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
