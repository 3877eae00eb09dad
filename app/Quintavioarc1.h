#pragma once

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
class DBEdit;
class Archive;

// The window caption, blanks included.
QString mainWindowCaption();

// The main window: the draw table on the left, the three pages of study tools on the
// right, the row of buttons along the bottom, and the splash panel over all of it until
// the splash picture is clicked. Controls keep the names of the window's description as
// their objectName; each family of controls is built once from a table and served by one
// handler that takes the member's index.
class TQuintavioarc : public QWidget
{
    Q_OBJECT

public:
    explicit TQuintavioarc(QWidget *parent = nullptr);
    ~TQuintavioarc() override;

    // Binds the draw-table cells to the archive's cursors (wheel k's five cells to Query k,
    // the year and draw-number cells to Query1), before the archive opens. Without an
    // archive bound the draw-table keys do nothing.
    void bindArchive(Archive &archive);

    // Shows the window centred on the screen, the splash panel covering it.
    void showCentered();

    // Families, by their index as in the control names.
    DBEdit *cell(int n) const { return m_cells.at(size_t(n - 1)); }          // DBEdit1..52
    QLineEdit *highlighter(int i) const { return m_boxes.at(size_t(i)); }    // box order 0..19
    QLineEdit *header(int h) const { return m_headers.at(size_t(h - 1)); }   // Edit1..20
    QLabel *gridCell(int n) const { return m_gridCells.at(size_t(n - 1)); }  // StaticText1..100
    ClickLabel *scaleLabel(int slot) const { return m_scale.at(size_t(slot)); } // 0 = "1 Presenze"

    // Handlers.
    void Image1Click();
    void CheckBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn7Click();
    void DBEditChange(int n);
    void Button30Click();
    void Button31Click();
    void Button32Click();
    bool EditKeyPress(int header, QKeyEvent *event); // true when the key is taken away
    void EditDblClick(int header);
    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void LabelClick(int slot); // Label19Click .. Label18Click, slot 0 .. 5
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return m_capturePath; }
    QTextEdit *notes() const { return m_richEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildDrawTable();
    void buildSearchPage(QWidget *page);
    void buildGridPage(QWidget *page);
    void buildNotesPage(QWidget *page);
    void setCellsReadOnly(bool readOnly);
    void setCellsSilver();
    QStringList cellTexts() const;
    void countedSearch(SearchCounter &counter, QLabel *label, bool figure);
    void confirmHeaderLine(int header);

    std::array<DBEdit *, 52> m_cells{};
    std::array<QLineEdit *, 20> m_boxes{};
    std::array<QLineEdit *, 20> m_headers{};
    std::array<QLabel *, 100> m_gridCells{};
    std::array<ClickLabel *, 6> m_scale{};

    QFrame *m_panel1 = nullptr;
    QFrame *m_panel2 = nullptr;
    QTabWidget *m_pageControl = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QToolButton *m_bitBtn6 = nullptr;
    QLabel *m_figLabel = nullptr;
    QLabel *m_cadLabel = nullptr;
    QRadioButton *m_radio1 = nullptr;
    QRadioButton *m_radio2 = nullptr;
    QTextEdit *m_richEdit = nullptr;
    bool m_centred = false;
    SearchCounter m_figure = SearchCounter::figure();
    SearchCounter m_cadence = SearchCounter::cadence();
    ProjectDialog m_saveDialog{ProjectDialog::Kind::Save, this};
    ProjectDialog m_openDialog{ProjectDialog::Kind::Open, this};
    QString m_capturePath;
    QPointer<Archive> m_archive;
};

} // namespace quintavio
