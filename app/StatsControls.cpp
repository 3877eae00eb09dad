#include "app/StatsControls.h"

#include "app/StatsWheels.h"

#include <QComboBox>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quintavio {

QString statsWheelName(int wheel)
{
    return stats::wheelName(wheel);
}

QComboBox *wheelChoice(QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    choice->addItem(QStringLiteral("Tutte le ruote"), -1);
    for (int wheel : statsWheelOrder)
        choice->addItem(statsWheelName(wheel), wheel);
    return choice;
}

std::vector<int> chosenWheels(const QComboBox *choice)
{
    const int wheel = choice->currentData().toInt();
    if (wheel >= 0)
        return {wheel};
    return {statsWheelOrder.begin(), statsWheelOrder.end()};
}

QString shortDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString chanceText(double chance)
{
    if (chance <= 0)
        return QStringLiteral("meno di 1 su 10³⁰⁰");
    const double inverse = 1 / chance;
    if (inverse >= 1e15)
        return QStringLiteral("1 su %1").arg(QLocale(QLocale::Italian).toString(inverse, 'e', 2));
    return QStringLiteral("1 su %1").arg(QLocale(QLocale::Italian).toString(std::llround(inverse)));
}

QString percentText(double chance)
{
    if (chance < 0.01)
        return chanceText(chance);
    return QLocale(QLocale::Italian).toString(chance * 100, 'f', 1) + QLatin1Char('%');
}

double rarityHeat(double chance)
{
    if (chance <= 0)
        return 1;
    return std::clamp(-std::log10(chance) / 3, 0.0, 1.0);
}

} // namespace quintavio
