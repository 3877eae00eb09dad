#include "tools/ChanceText.h"

#include <cmath>

namespace quintavio::chance_text {

namespace {

// 2398000 as "2,398,000".
QString grouped(long long n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace

QString oneIn(double chance)
{
    if (!(chance > 0))
        return QStringLiteral("never");
    const double x = 1 / chance;
    if (x < 100)
        return QStringLiteral("1 in %1").arg(x, 0, 'f', 1);
    if (x < 1e9)
        return QStringLiteral("1 in %1").arg(grouped(std::llround(x)));
    return QStringLiteral("1 in %1").arg(x, 0, 'g', 2);
}

QString csvChance(double chance)
{
    // Near 1 more digits, so that 0.99999983 is not written 1.
    return QString::number(chance, 'g', chance < 0.9 ? 6 : 10);
}

QString csvFixed(double value)
{
    // Never "-0.00".
    if (std::abs(value) < 0.005)
        value = 0;
    return QString::number(value, 'f', 2);
}

QString uniformityText(const stats::Uniformity &uniformity)
{
    if (uniformity.total == 0)
        return QStringLiteral("no draws to judge by");
    return QStringLiteral("chi-square %1 (Pearson's x 89/85, %2 degrees of freedom), p-value %3")
        .arg(uniformity.chiSquare, 0, 'f', 2)
        .arg(uniformity.degrees)
        .arg(QString::number(uniformity.pValue, 'g', 4));
}

} // namespace quintavio::chance_text
