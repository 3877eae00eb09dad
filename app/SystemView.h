#pragma once

#include "app/StatsView.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quintavio {

// "Sistemi": numbers typed or taken from the highlighter boxes developed into blocks of
// K, integral or reduced for a guarantee, through the library: the blocks, the proof, the
// lower bound, the cost, the chance of each sorte in one draw of one wheel and the
// expected return per euro at today's prizes. The system is built when "Calcola" is
// pressed, not at every change of the draw shown.
class SystemView : public StatsView
{
    Q_OBJECT

public:
    explicit SystemView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    void setHighlighterSource(std::function<QStringList()> source) { m_highlighters = std::move(source); }
    void takeHighlighters();

private:
    void build();

    std::function<QStringList()> m_highlighters;
    QLineEdit *m_numbers;
    QSpinBox *m_blockSize;
    QSpinBox *m_guarantee;
    QSpinBox *m_ifOut;
    QCheckBox *m_integral;
    QSpinBox *m_seconds;
    QLabel *m_summary;
    FigureTable *m_table;
    bool m_asked = false;
};

} // namespace quintavio
