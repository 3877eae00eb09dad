#pragma once

#include "app/StatsView.h"
#include "stats/MethodCheck.h"
#include "stats/MethodError.h"

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace quintavio {

class ColpoChart;
class DecadeChart;
class ProjectDialog;
struct StatsHistory;

// "Metodi": a method written in the editor (the text of a .qvm file), opened from and
// saved to its file, and checked over a period of the history with the library's method
// check, the one the command "quintavio-archive method" prints: the summary, the wins per
// colpo beside the expected ones, the gap of each decade in standard errors, and the list
// of cases, where a double click takes the draw table to the case. A parse error is shown
// in Italian with its line and column, and marked at its place in the text.
class MethodView : public StatsView
{
    Q_OBJECT

public:
    explicit MethodView(QWidget *parent = nullptr);
    ~MethodView() override;

    // The figures do not depend on the draw shown: the history is kept, and a check shown
    // is made again when the history changed (a correction).
    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    // "Verifica": parses the method typed and checks it over the period; on a parse error
    // the cursor goes to its place.
    void checkMethod();
    // Reads a method file into the editor; false (with the reason shown) when it is not one.
    bool openMethod(const QString &path);
    // Writes the editor's text to a file whole, or leaves the file as it was.
    bool saveMethod(const QString &path);
    // The file the editor's text came from or went to, empty when none.
    QString fileName() const { return m_path; }
    // The last check shown, when there is one.
    const std::optional<stats::MethodCheck> &lastCheck() const { return m_check; }

private:
    void setUpEditor();
    QHBoxLayout *buildKeyRow();
    void setUpFigures();
    void layOut(QHBoxLayout *keys);
    QString summaryText(const stats::Method &method, const stats::Period &period,
                        const stats::MethodCheck &check) const;
    void showCases(const stats::Method &method, const stats::MethodCheck &check);
    void openThroughDialog();
    bool saveThroughDialog();
    // The editor's text changed: after a pause the parse error, if any, is shown.
    void showParseError();
    void markError(const std::optional<stats::MethodError> &error);
    void moveCursorTo(int line, int column);
    void showFileName();
    void clearFigures(const QString &why);
    // Unsaved text may be thrown away: asks first.
    bool mayDiscardText();

    const StatsHistory *m_history = nullptr;
    std::weak_ptr<const void> m_historySeen; // the indexed history of the last check
    QString m_path;
    std::optional<stats::MethodCheck> m_check;
    std::optional<stats::MethodError> m_error;

    QPlainTextEdit *m_editor;
    QLabel *m_errorLabel;
    QLabel *m_fileLabel;
    QLineEdit *m_from;
    QLineEdit *m_until;
    QPushButton *m_checkKey;
    QLabel *m_summary;
    ColpoChart *m_colpoChart;
    DecadeChart *m_decadeChart;
    FigureTable *m_table;
    QTimer *m_parseTimer;
    std::unique_ptr<ProjectDialog> m_openDialog;
    std::unique_ptr<ProjectDialog> m_saveDialog;
};

} // namespace quintavio
