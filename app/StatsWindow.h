#pragma once

#include "app/ShownDraw.h"
#include "app/StatsHistory.h"
#include "app/StatsState.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace quintavio {

class ForecastView;
class ProfileView;
class StatsView;

// The window "Statistiche": the state of the game on the draw the main window shows, in
// seven views (Ritardatari, Tabellone analitico, Frequenze, Ambi, Scheda, Mappa,
// Verifica), methods checked over the history (Metodi), switched with Ctrl+1..Ctrl+8, and
// the draw on the circle of 90 (Ciclometria, Ctrl+0). It follows the main window through one signal
// carrying the draw shown (showDraw) and asks it to move through goToDrawRequested; it
// never touches the main window's controls. Its size, place, tab and options are kept
// between runs (QSettings), the only settings of the program. Its sizes come from the
// font, so that it follows the system's font size, also when it changes while open.
class StatsWindow : public QWidget
{
    Q_OBJECT

public:
    using HistoryReader = std::function<StatsHistory()>;

    // `readHistory` reads the archive's draws; it is called again after a correction.
    explicit StatsWindow(HistoryReader readHistory, QWidget *parent = nullptr);
    ~StatsWindow() override;

    // Where the forecast check finds the numbers of the highlighter boxes.
    void setHighlighterSource(std::function<QStringList()> source);

    // Ctrl+G: the date field takes the keyboard, its text selected.
    void focusDateField();

    const StatsState &state() const { return m_state; }
    const StatsHistory &history() const { return m_history; }
    // View 1..8, null when not built.
    StatsView *view(int i) const;
    int currentView() const;
    void showView(int i);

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
    void buildKeys();
    // The heading's size and the date field's width, from the window's font.
    void applyFontSizes();
    void addView(int i, StatsView *view);
    void readHistory();
    void refresh();
    void refreshView(int i);
    void showHeading();
    void copyView(bool selectionOnly);
    void saveView();
    void saveSettings() const;
    void loadSettings();
    void pickCombination(int wheel, const QString &combination);
    void pickDraw(int drawIndex);

    HistoryReader m_readHistory;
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
    QStackedWidget *m_pages = nullptr;
    QLabel *m_problem = nullptr;
    QTabWidget *m_tabs = nullptr;
    ForecastView *m_forecast = nullptr;
    ProfileView *m_profile = nullptr;
    std::array<StatsView *, 9> m_views{};
    std::array<bool, 9> m_stale{};
};

// A date as typed: DD/MM/YYYY (also D/M/YYYY, with "-" or "." for "/") or ISO
// YYYY-MM-DD. Anything else, or a day the calendar does not have, throws InputError
// saying so in Italian.
QDate parseTypedDate(const QString &text);

} // namespace quintavio
