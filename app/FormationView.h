#pragma once

#include "app/StatsView.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quintavio {

namespace stats {
class FormationIndex;
class IndexedHistory;
}

// "Formazioni": the delay of groups of numbers for a sorte on each wheel, the longest
// first: a class of the catalogue (decine, cadenze, figure ...), the user's lunghette (kept
// between runs), or the most delayed group of K numbers; beside each, the chance of its delay
// and that of the most delayed group of its family ("1 su N").
class FormationView : public StatsView
{
    Q_OBJECT

public:
    explicit FormationView(QWidget *parent = nullptr);
    ~FormationView() override;

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;
    bool wantsLandscape() const override { return true; }

private:
    QComboBox *m_class;
    QComboBox *m_sorte;
    QComboBox *m_wheel;
    QSpinBox *m_size;
    QLineEdit *m_groups;
    QLabel *m_error;
    FigureTable *m_table;
    // The groups' exits, built once for the history the window shows.
    const stats::IndexedHistory *m_indexedFor = nullptr;
    std::unique_ptr<stats::FormationIndex> m_index;
};

} // namespace quintavio
