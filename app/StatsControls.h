#pragma once

#include <QDate>
#include <QString>

#include <vector>

class QComboBox;
class QWidget;

namespace quintavio {

// The wheel choice of a statistics view: "Tutte le ruote" (every wheel shown, data -1),
// then the wheels in the window's order, their stats index as data.
QComboBox *wheelChoice(QWidget *parent);
// The wheels a choice asks for.
std::vector<int> chosenWheels(const QComboBox *choice);
// The Italian name of a wheel (0..9, nationalWheelIndex, kTutte).
QString statsWheelName(int wheel);
// A date as the tables show it: 15/04/2023.
QString shortDate(const QDate &date);
// A chance as "1 su 1.234" (Italian thousands), "1 su 1" for certainty.
QString chanceText(double chance);
// A chance as a percentage with one decimal ("99,8%"), "1 su X" below 1%.
QString percentText(double chance);
// How far a chance is from the everyday: 0 for 1, 0.5 for about 1 in 30, 1 for 1 in
// 1,000 or less (the colour of a heat map).
double rarityHeat(double chance);

} // namespace quintavio
