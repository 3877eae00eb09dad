#pragma once

#include "app/StatsView.h"
#include "stats/MethodCheck.h"

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quintavio {

class ColpoChart;
class DecadeChart;
class MethodEditor;
struct StatsHistory;

// "Metodi": the method written in its editor (MethodEditor) checked over a period of the
// history with the library's method check, the one the command "quintavio-archive method"
// prints, and its results: the summary, the wins per colpo beside the expected ones, the
// gap of each decade in standard errors, and the list of cases, where a double click takes
// the draw table to the case.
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

    // "Verifica": parses the method written and checks it over the period; on a parse
    // error the cursor goes to its place.
    void checkMethod();
    MethodEditor *editor() const { return m_editor; }
    // The last check shown, when there is one.
    const std::optional<stats::MethodCheck> &lastCheck() const { return m_check; }

private:
    QHBoxLayout *buildKeyRow();
    void setUpFigures();
    void layOut(QHBoxLayout *keys);
    // The period typed, or why it cannot be read (then the figures say so).
    std::optional<stats::Period> readPeriod();
    // Why the history cannot check the method, empty when it can.
    QString historyProblem(const stats::Method &method) const;
    QString summaryText(const stats::Method &method, const stats::Period &period,
                        const stats::MethodCheck &check) const;
    void showCases(const stats::Method &method, const stats::MethodCheck &check);
    void clearFigures(const QString &why);

    const StatsHistory *m_history = nullptr;
    std::weak_ptr<const void> m_historySeen; // the indexed history of the last check
    std::optional<stats::MethodCheck> m_check;

    MethodEditor *m_editor;
    QLineEdit *m_from;
    QLineEdit *m_until;
    QPushButton *m_checkKey;
    QLabel *m_summary;
    ColpoChart *m_colpoChart;
    DecadeChart *m_decadeChart;
    FigureTable *m_table;
};

} // namespace quintavio
