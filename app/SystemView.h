#pragma once

#include "app/StatsView.h"
#include "app/SystemBuilding.h"

#include <QFuture>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quintavio {

// "Sistemi": numbers typed or taken from the highlighter boxes developed into blocks of
// K, integral or reduced for a guarantee, through the library: the blocks, the proof, the
// lower bound, the cost, the chance of each sorte in one draw of one wheel and the
// expected return per euro at today's prizes. The system is built when "Calcola" is
// pressed, not at every change of the draw shown, on a thread of its own: the window
// keeps answering, a line says how far the search got, and "Interrompi", another
// "Calcola", closing the window or the view's end stop it.
class SystemView : public StatsView
{
    Q_OBJECT

public:
    explicit SystemView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    ~SystemView() override;

    void setHighlighterSource(std::function<QStringList()> source) { m_highlighters = std::move(source); }
    void takeHighlighters();

    // True while a system is being built.
    bool isComputing() const;
    // Stops the system being built, if any; nothing of it is shown.
    void cancelComputation();

    // What a building reports and gives back; shared by the view and the thread building.
    using Job = SystemBuildingJob;
    using Built = BuiltSystem;

private:
    void build();
    void showProgress();
    void showBuilt();
    void endComputation();

    std::function<QStringList()> m_highlighters;
    QLineEdit *m_numbers;
    QSpinBox *m_blockSize;
    QSpinBox *m_guarantee;
    QSpinBox *m_ifOut;
    QCheckBox *m_integral;
    QSpinBox *m_seconds;
    QLabel *m_summary;
    QLabel *m_progress;
    QPushButton *m_compute;
    QPushButton *m_cancel;
    FigureTable *m_table;
    QTimer *m_progressTimer;
    bool m_asked = false;
    std::shared_ptr<Job> m_job;                       // the building under way, if any
    QFuture<std::shared_ptr<Built>> m_running;
    std::vector<QFuture<std::shared_ptr<Built>>> m_stopping; // stopped, not yet ended
};

} // namespace quintavio
