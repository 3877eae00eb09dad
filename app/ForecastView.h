#pragma once

#include "app/StatsView.h"

#include <functional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quintavio {

namespace stats {
struct Forecast;
}

// "Verifica": numbers played on some wheels for some colpi from the state shown (the
// numbers of the highlighter boxes, or typed), followed with the library's forecast
// check: the result per sorte, the colpo and date of each hit and the gross win for a
// stake; a double click on a hit takes the draw table to its draw.
class ForecastView : public StatsView
{
    Q_OBJECT

public:
    explicit ForecastView(QWidget *parent = nullptr);

    void showState(const StatsState &state) override;
    FigureTable *table() const override { return m_table; }
    void saveOptions(QSettings &settings) const override;
    void loadOptions(const QSettings &settings) override;

    // Where "Dagli evidenziatori" reads the highlighter boxes.
    void setHighlighterSource(std::function<QStringList()> source) { m_highlighters = std::move(source); }
    // Fills the numbers from the highlighter boxes: those that are numbers from 1 to 90,
    // each once, at most ten, in box order.
    void takeHighlighters();
    // The numbers, wheels and colpi played, as typed into their fields.
    void setForecast(const QString &numbers, const QString &wheels, int colpi);
    // "Aggiungi al diario": keeps the forecast on screen in the user's diary, every sorte
    // its numbers allow at the stake shown, colpo 1 the first draw after the state shown;
    // the summary says in Italian what was added, or why nothing was.
    void addToDiary();

Q_SIGNALS:
    // An entry was added to the diary.
    void diaryChanged();

private:
    // The forecast the fields ask for, from the state shown; throws InputError saying in
    // Italian what is missing or wrong.
    stats::Forecast readForecast(const StatsState &state) const;

    std::function<QStringList()> m_highlighters;
    QLineEdit *m_numbers;
    QLineEdit *m_wheels;
    QSpinBox *m_colpi;
    QDoubleSpinBox *m_stake;
    QLabel *m_summary;
    FigureTable *m_table;
    const StatsState *m_state = nullptr; // the state last shown (the window's own)
};

// The wheels typed: codes or Italian names (any case), separated by blanks, commas or
// semicolons; nothing typed gives none. A word that is no wheel throws InputError
// saying so in Italian ("\"XY\" non è una ruota.").
std::vector<int> parseTypedWheels(const QString &text);

} // namespace quintavio
