#pragma once

#include "app/GridPage.h"
#include "app/ProjectDialog.h"
#include "search/SearchCounter.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QKeyEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace quintavio {

class ClickLabel;
class DrawCell;
class Archive;

// The window caption, blanks included.
QString mainWindowCaption();

// The main window: the draw table on the left, the three pages of study tools on the
// right, the row of buttons along the bottom, and the splash panel over all of it until
// the splash picture is clicked. Controls carry the object names of app/ControlNames.h;
// each family of controls is built once from a table and served by one handler that
// takes the member's number.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Binds the draw-table cells to the archive's cursors (wheel k's five cells to Query k,
    // the year and draw-number cells to Query1), before the archive opens. Without an
    // archive bound the draw-table keys do nothing.
    void bindArchive(Archive &archive);

    // Shows the window centred on the screen, the splash panel covering it.
    void showCentered();

    // The controls of each family, all counted from 1 (see app/ControlNames.h).
    DrawCell *cell(int n) const { return m_cells.at(size_t(n - 1)); }                  // 1..52
    QLineEdit *highlighter(int i) const { return m_highlighters.at(size_t(i - 1)); }   // 1..20, box order
    QLineEdit *header(int h) const { return m_gridPage->header(h); }                   // 1..20
    QLabel *gridCell(int n) const { return m_gridPage->gridCell(n); }                  // 1..100
    ClickLabel *scaleLabel(int slot) const { return m_gridPage->scaleLabel(slot); }    // 1..6, top to bottom

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return m_capturePath; }
    QTextEdit *notes() const { return m_notes; }

private Q_SLOTS:
    void hideSplash();
    void toggleStayOnTop();
    void stepBack();
    void stepForward();
    void goToLastDraw();
    void beginCorrection();
    void recolourCell(int n);
    void searchFigure();
    void searchCadence();
    void showIsotopes();
    void saveNotes();
    void openNotes();
    void grabWindow();

private:
    void buildWindow();
    void buildDrawTable();
    void buildSearchPage(QWidget *page);
    void buildNotesPage(QWidget *page);
    void setCellsReadOnly(bool readOnly);
    void setCellsSilver();
    QStringList cellTexts() const;
    void countedSearch(SearchCounter &counter, QLabel *label, bool figure);

    std::array<DrawCell *, 52> m_cells{};
    std::array<QLineEdit *, 20> m_highlighters{};

    QFrame *m_drawTable = nullptr;
    QFrame *m_splash = nullptr;
    QTabWidget *m_pages = nullptr;
    QCheckBox *m_stayOnTop = nullptr;
    QToolButton *m_grabberKey = nullptr;
    QLabel *m_figureLabel = nullptr;
    QLabel *m_cadenceLabel = nullptr;
    QTextEdit *m_notes = nullptr;
    bool m_centred = false;
    SearchCounter m_figureCounter = SearchCounter::figure();
    SearchCounter m_cadenceCounter = SearchCounter::cadence();
    ProjectDialog m_saveDialog{ProjectDialog::Kind::Save, this};
    ProjectDialog m_openDialog{ProjectDialog::Kind::Open, this};
    QString m_capturePath;
    QPointer<Archive> m_archive;
    GridPage *m_gridPage = nullptr;
};

} // namespace quintavio
