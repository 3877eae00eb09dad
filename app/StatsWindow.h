#pragma once

#include "app/ShownDraw.h"
#include "app/StatsHistory.h"
#include "app/StatsState.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace quintavio {

class StatsView;

// The window "Statistiche": the state of the game on the draw the main window shows, in
// views switched with Ctrl+1, Ctrl+2... (Ritardatari, Tabellone analitico, Frequenze,
// Ambi, Scheda, Mappa, Verifica), methods checked over the history (Metodi) and the draw
// on the circle of 90 (Ciclometria, Ctrl+0); the list
// of views is in StatsWindow.cpp. It follows the main window through one signal
// carrying the draw shown (showDraw) and asks it to move through goToDrawRequested; it
// never touches the main window's controls. Its size, place, tab and options are kept
// between runs (QSettings), the only settings of the program. Its sizes come from the
// font, so that it follows the system's font size, also when it changes while open.
class StatsWindow : public QWidget
{
    Q_OBJECT

public:
    using HistoryReader = StatsHistoryLoader::Reader;

    // The views, in tab order: each has its entry (title, key, object names, builder) in
    // the list of views in StatsWindow.cpp, in the same order.
    enum class View { Delays, Tabellone, Frequencies, Ambi, Profile, Map, Forecast, Methods, Formations, Systems, Diary, Circle };
    Q_ENUM(View)

    // `readHistory` reads and indexes the archive's draws, on a thread of its own (see
    // readHistory()); it is called again after a correction or a change of the archive.
    explicit StatsWindow(HistoryReader readHistory, QWidget *parent = nullptr);
    ~StatsWindow() override;

    // How the window learns that the archive changed from outside (an import, a
    // correction written back by one): asked at every draw shown and before a date is
    // looked up, true when the history must be read again.
    void setArchiveChangeCheck(std::function<bool()> changed);
    // True while the history is being read: the window shows how far the reading got.
    bool isReadingHistory() const;

    // Where the forecast check finds the numbers of the highlighter boxes.
    void setHighlighterSource(std::function<QStringList()> source);

    // Ctrl+G: the date field takes the keyboard, its text selected.
    void focusDateField();

    const StatsState &state() const { return m_state; }
    const StatsHistory &history() const { return m_history; }
    StatsView *view(View v) const;
    // Every view, in tab order.
    static std::vector<View> views();
    View currentView() const;
    void showView(View v);

    // The current view as tab-separated text with a header line, every row in the order
    // shown (Ctrl+C), or only the selected cells (Ctrl+Shift+C).
    QString currentViewText(bool selectionOnly) const;

public Q_SLOTS:
    // The main window shows another draw, or the archive took a correction.
    void showDraw(const ShownDraw &draw);
    // Reads the date field and asks for the move to the draw of that date.
    void goToTypedDate();

Q_SIGNALS:
    // Move the draw table to this draw (Ctrl+G, a hit of the forecast check).
    void goToDrawRequested(int year, int number);
    // F2: the main window comes forward.
    void mainWindowRequested();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildControls();
    QHBoxLayout *buildOptionRow();
    void buildPages();
    void buildKeys();
    // The heading's size and the date field's width, from the window's font.
    void applyFontSizes();
    void addViews();
    // The reading of the history: started when the window first shows a draw, after a
    // correction, when the archive changed, when the draw shown is not in the history
    // read, and at the next draw after a reading that failed (a lock since let go). It
    // runs on its own thread; a short one is waited for, a long one shows its progress
    // in place of the views, the draw table usable meanwhile.
    bool historyNeedsReading();
    void readHistory();
    void showReadingProgress(const QString &step);
    void historyRead();
    // The state of the draw shown, from the history read.
    void showShownState();
    void goToDate(const QDate &date);
    void refresh();
    void refreshView(View v);
    void showHeading();
    // The status line: a message shown for a few seconds, or until the next action.
    void showMessage(const QString &text);
    void clearMessage();
    void copyView(bool selectionOnly);
    void saveView();
    void saveSettings() const;
    void loadSettings();
    void pickCombination(int wheel, const QString &combination);
    void pickDraw(int drawIndex);
    // The keyboard to the table of the view shown.
    void focusCurrentView();

    std::unique_ptr<StatsHistoryLoader> m_loader;
    std::function<bool()> m_archiveChanged;
    QDate m_pendingDate;            // a date typed while the history was read, gone to once read
    qint64 m_readForMissingDraw = 0; // the draw not in the history that made the last reading
    std::function<QStringList()> m_highlighters;
    StatsHistory m_history;
    StatsState m_state;
    ShownDraw m_shown;
    int m_historyCorrections = -1; // the corrections of the history read, -1 before reading
    QString m_saveFolder;          // where the last view was saved

    QLabel *m_heading = nullptr;
    QLineEdit *m_date = nullptr;
    QCheckBox *m_before = nullptr;
    QCheckBox *m_nextShown = nullptr;
    QSpinBox *m_nextCount = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_messageTimer = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_problem = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::vector<StatsView *> m_views;   // by View
    std::vector<bool> m_stale;          // by View: its figures are not yet those of the state
};

// A date as typed: DD/MM/YYYY (also D/M/YYYY, with "-" or "." for "/") or ISO
// YYYY-MM-DD. Anything else, or a day the calendar does not have, throws InputError
// saying so in Italian.
QDate parseTypedDate(const QString &text);

} // namespace quintavio
