#include "tools/MethodReport.h"

#include "stats/ForecastCheck.h"
#include "stats/MethodChance.h"
#include "tools/Console.h"

#include <QStringList>

#include <cmath>

namespace quintavio {

namespace {

QString joinedNumbers(const std::vector<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char('-'));
}

QString joinedWheels(const std::vector<int> &wheels, QChar separator)
{
    QStringList codes;
    for (int w : wheels)
        codes << stats::wheelCode(w);
    return codes.join(separator);
}

// The wheels played: "BA NA", or "TT (the ten)".
QString playedText(const std::vector<int> &wheels)
{
    bool ten = wheels.size() == std::size_t(wheelCount);
    for (std::size_t i = 0; ten && i < wheels.size(); ++i)
        ten = wheels[i] == int(i);
    return ten ? QStringLiteral("TT (the ten)") : joinedWheels(wheels, QLatin1Char(' '));
}

QString fixed(double value, int decimals)
{
    return std::isnan(value) ? QStringLiteral("-") : QString::number(value, 'f', decimals);
}

QString percent(double rate)
{
    return std::isnan(rate) ? QStringLiteral("-") : QString::number(100 * rate, 'f', 2) + QLatin1Char('%');
}

QString signedZ(double z)
{
    if (std::isnan(z))
        return QStringLiteral("-");
    return (z >= 0 ? QStringLiteral("+") : QString()) + QString::number(z, 'f', 2);
}

QString probability(double p)
{
    if (std::isnan(p))
        return QStringLiteral("-");
    return p >= 0.001 ? QString::number(p, 'f', 4) : QString::number(p, 'e', 2);
}

QString statusText(const stats::MethodCase &c)
{
    switch (c.status) {
    case stats::CaseStatus::Won:
        return QStringLiteral("won");
    case stats::CaseStatus::Lost:
        return QStringLiteral("lost");
    case stats::CaseStatus::Open:
        break;
    }
    return QStringLiteral("open");
}

// The heading shared by the check and the variation.
QString describe(const stats::Method &method, const MethodReport::Heading &heading)
{
    QString out = QStringLiteral("Method \"%1\" (%2)\n").arg(method.name, heading.fileName);
    out += QStringLiteral("  numeri: %1\n").arg(method.numbersText);
    out += QStringLiteral("  played: %1 on %2 for %3 colpi\n")
               .arg(stats::sorteName(method.sorte), playedText(method.wheels))
               .arg(method.colpi);
    QString cases = QStringLiteral("the draws with %1 drawn").arg(joinedWheels(method.caseWheels, QLatin1Char(' ')));
    if (method.caseNeeds() != [&] {
            unsigned bits = 0;
            for (int w : method.caseWheels)
                bits |= 1u << w;
            return bits;
        }())
        cases += QStringLiteral(" (and the wheels numeri and condizione read)");
    if (!method.conditionText.isEmpty())
        cases += QStringLiteral(", where %1").arg(method.conditionText);
    if (method.monthDraw > 0)
        cases += QStringLiteral(", draw %1 of its month").arg(method.monthDraw);
    out += QStringLiteral("  cases: %1\n").arg(cases);
    out += QStringLiteral("  period: %1 to %2\n")
               .arg(heading.from.isValid() ? heading.from.toString(Qt::ISODate) : QStringLiteral("-"),
                    heading.until.isValid() ? heading.until.toString(Qt::ISODate) : QStringLiteral("-"));
    return out;
}

} // namespace

QByteArray MethodReport::casesCsv(const stats::MethodCheck &check)
{
    QString out = QStringLiteral("date,numbers,status,colpo,hit_date,wheels\n");
    for (const stats::MethodCase &c : check.cases) {
        out += c.date.toString(Qt::ISODate) + QLatin1Char(',') + joinedNumbers(c.numbers) + QLatin1Char(',')
               + statusText(c);
        if (c.status == stats::CaseStatus::Won)
            out += QStringLiteral(",%1,%2,%3\n")
                       .arg(c.colpo)
                       .arg(c.hitDate.toString(Qt::ISODate), joinedWheels(c.hitWheels, QLatin1Char('-')));
        else
            out += QStringLiteral(",,,\n");
    }
    return out.toUtf8();
}

QString MethodReport::text(const stats::Method &method, const Heading &heading, const stats::MethodCheck &check,
                           bool listCases)
{
    QString out = describe(method, heading) + QLatin1Char('\n');
    out += QStringLiteral("Closed cases: %1 (all %2 colpi in the archive); open: %3")
               .arg(check.closedCases)
               .arg(method.colpi)
               .arg(check.openCases);
    if (check.openWon > 0)
        out += QStringLiteral(" (%1 already won)").arg(check.openWon);
    out += QLatin1Char('\n');
    if (check.closedCases == 0) {
        out += QStringLiteral("No closed case: nothing to measure.\n");
    } else {
        out += QStringLiteral("Wins: %1 of %2, %3\n").arg(check.wins).arg(check.closedCases).arg(percent(check.rate()));
        out += QStringLiteral("Chance: %1 a case by a fair draw; expected wins %2, sd %3; z %4\n")
                   .arg(percent(check.chanceRate()), fixed(check.expected, 1), fixed(std::sqrt(check.variance), 1),
                        signedZ(check.z()));
    }
    if (check.overlapping > 0)
        out += QStringLiteral("Warning: %1 cases share colpi with an earlier case (drawn before its last colpo); "
                              "cases that share draws are not independent, so z overstates.\n")
                   .arg(check.overlapping);

    if (check.closedCases > 0) {
        out += QStringLiteral("\nColpo   Wins  Expected\n");
        for (const stats::ColpoFigures &row : check.colpi)
            out += QStringLiteral("%1  %2  %3\n").arg(row.colpo, 5).arg(row.wins, 5).arg(fixed(row.expected, 1), 8);
        out += QStringLiteral("\nDecade  Cases   Wins  Expected   Rate  Chance       z\n");
        for (const stats::DecadeFigures &row : check.decades)
            out += QStringLiteral("%1s  %2  %3  %4  %5  %6  %7\n")
                       .arg(row.decade, 4)
                       .arg(row.cases, 5)
                       .arg(row.wins, 5)
                       .arg(fixed(row.expected, 1), 8)
                       .arg(percent(double(row.wins) / row.cases), 6)
                       .arg(percent(row.expected / row.cases), 6)
                       .arg(signedZ(row.z()), 6);
    }
    if (listCases) {
        out += QStringLiteral("\nCase draw   Numbers          Outcome\n");
        for (const stats::MethodCase &c : check.cases) {
            QString outcome;
            if (c.status == stats::CaseStatus::Won)
                outcome = QStringLiteral("won at colpo %1, %2 on %3")
                              .arg(c.colpo)
                              .arg(c.hitDate.toString(Qt::ISODate), joinedWheels(c.hitWheels, QLatin1Char(' ')));
            else if (c.status == stats::CaseStatus::Lost)
                outcome = QStringLiteral("lost");
            else
                outcome = QStringLiteral("open: %1 of %2 colpi so far").arg(c.colpiHeld).arg(method.colpi);
            if (c.status == stats::CaseStatus::Won && !c.closed)
                outcome += QStringLiteral(" (open: not counted)");
            out += QStringLiteral("%1  %2  %3\n")
                       .arg(c.date.toString(Qt::ISODate))
                       .arg(joinedNumbers(c.numbers), -15)
                       .arg(outcome);
        }
    }
    return out;
}

QByteArray MethodReport::variationCsv(const stats::MethodVariation &variation)
{
    QString out = QStringLiteral("value,cases,wins,rate,chance_rate,expected,z,p,p_sidak\n");
    const int values = int(variation.ranked.size());
    for (const stats::MethodVariant &v : variation.ranked) {
        const bool measured = v.closedCases > 0 && !std::isnan(v.z);
        const double p = measured ? stats::MethodChance::upperTail(v.z) : std::nan("");
        out += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                   .arg(v.value)
                   .arg(v.closedCases)
                   .arg(v.wins)
                   .arg(v.closedCases > 0 ? QString::number(double(v.wins) / v.closedCases, 'g', 6) : QString(),
                        v.closedCases > 0 ? QString::number(v.expected / v.closedCases, 'g', 6) : QString(),
                        QString::number(v.expected, 'f', 3), measured ? QString::number(v.z, 'f', 4) : QString(),
                        measured ? QString::number(p, 'g', 6) : QString(),
                        measured ? QString::number(stats::MethodChance::sidak(p, values), 'g', 6) : QString());
    }
    return out.toUtf8();
}

QString MethodReport::variationText(const stats::Method &method, const Heading &heading,
                                    const stats::MethodVariation &variation)
{
    QString out = describe(method, heading);
    const qsizetype values = qsizetype(variation.ranked.size());
    long long first = 0, last = 0;
    for (qsizetype i = 0; i < values; ++i) {
        const long long v = variation.ranked[std::size_t(i)].value;
        first = i == 0 ? v : std::min(first, v);
        last = i == 0 ? v : std::max(last, v);
    }
    out += QStringLiteral("  varying: %1 from %2 to %3, %4\n\n")
               .arg(method.variableName)
               .arg(first)
               .arg(last)
               .arg(console::counted(values, QStringLiteral("value")));
    out += QStringLiteral("%1   Cases   Wins    Rate  Chance  Expected       z\n").arg(method.variableName, 5);
    for (const stats::MethodVariant &v : variation.ranked) {
        out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7\n")
                   .arg(v.value, 6)
                   .arg(v.closedCases, 6)
                   .arg(v.wins, 5)
                   .arg(percent(v.closedCases > 0 ? double(v.wins) / v.closedCases : std::nan("")), 6)
                   .arg(percent(v.closedCases > 0 ? v.expected / v.closedCases : std::nan("")), 6)
                   .arg(fixed(v.expected, 1), 8)
                   .arg(signedZ(v.z), 6);
    }
    out += QLatin1Char('\n');
    if (std::isnan(variation.bestZ)) {
        out += QStringLiteral("No value has a closed case: nothing to rank.\n");
        return out;
    }
    const stats::MethodVariant &best = variation.ranked.front();
    if (best.overlapping > 0)
        out += QStringLiteral("Warning: with %1 = %2, %3 cases share colpi with an earlier case (drawn before its last "
                              "colpo); cases that share draws are not independent, so z overstates.\n")
                   .arg(method.variableName)
                   .arg(best.value)
                   .arg(best.overlapping);
    if (values == 1) {
        // One value tried: its own chance is the whole story.
        out += QStringLiteral("Best: %1 = %2, the one value tried, z %3: a z this high comes by chance with p = %4.\n")
                   .arg(method.variableName)
                   .arg(best.value)
                   .arg(signedZ(variation.bestZ), probability(variation.bestOneValue));
        return out;
    }
    out += QStringLiteral("Best: %1 = %2, z %3. Alone, a z this high comes by chance with p = %4; as the best of %5 "
                          "values tried, with p = %6 (Šidák: 1 - (1 - p)^%5).\n")
               .arg(method.variableName)
               .arg(best.value)
               .arg(signedZ(variation.bestZ), probability(variation.bestOneValue))
               .arg(values)
               .arg(probability(variation.bestAmongAll));
    return out;
}

} // namespace quintavio
