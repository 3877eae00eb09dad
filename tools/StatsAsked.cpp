#include "tools/StatsAsked.h"

#include "common/InputError.h"
#include "common/Wheels.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"

#include <unordered_set>

namespace quintavio::statsAsked {

std::vector<stats::Combination> combinations(const CommandLine &line, const Command::Option &ambiOption)
{
    std::vector<stats::Combination> result;
    std::unordered_set<std::uint64_t> seen; // a repeat found by its key, not by a search of the list
    for (const QString &text : line.arguments()) {
        const stats::Combination c = stats::Combination::parse(text);
        if (seen.insert(c.key()).second)
            result.push_back(c);
    }
    const bool ambi = line.isSet(ambiOption);
    if (!result.empty() && ambi)
        throw InputError(QStringLiteral("--ambi asks for all the ambi: give either --ambi or combinations"));
    if (result.empty())
        result = stats::Combination::all(ambi ? 2 : 1);
    return result;
}

stats::IndexedHistory indexed(stats::History history, const std::vector<stats::Combination> &combinations)
{
    const bool ambi = std::any_of(combinations.begin(), combinations.end(),
                                  [](const stats::Combination &c) { return c.size() >= 2; });
    return stats::IndexedHistory(std::move(history), ambi ? stats::IndexedCombinations::NumbersAndAmbi
                                                         : stats::IndexedCombinations::Numbers);
}

std::vector<int> wheelsOrTheTen(const CommandLine &line, const Command::Option &wheel)
{
    std::vector<int> tenWheels;
    for (int w = 0; w < wheelCount; ++w)
        tenWheels.push_back(w);
    return line.wheels(wheel, tenWheels);
}

int topRows(const CommandLine &line, const Command::Option &top)
{
    return line.isSet(top) ? line.positiveNumber(top) : -1;
}

QString dateText(const QDate &date, const QString &none)
{
    return date.isValid() ? date.toString(Qt::ISODate) : none;
}

QString wheelHeading(const stats::IndexedHistory &history, int wheel, stats::DrawRange range)
{
    // The bounds are the wheel's own first and last draws that count, whatever dates the
    // user typed: a period asked until 31 December ends with the year's last draw.
    const stats::History &draws = history.history();
    const int count = history.wheelDraws(wheel, range);
    const QString name = stats::wheelCode(wheel) + QLatin1Char(' ') + stats::wheelName(wheel);
    const QString drawsOf = wheel == stats::kTutte ? QStringLiteral(" of the ten wheels") : QStringLiteral(" of the wheel");
    if (count == 0)
        return QStringLiteral("%1: no draws%2 in the period").arg(name, drawsOf);
    const std::vector<int> &own = history.drawsOfWheel(wheel);
    const QDate first = draws[std::size_t(own[std::size_t(history.wheelDrawsBefore(wheel, range.first))])].date;
    const QDate last = draws[std::size_t(own[std::size_t(history.wheelDrawsBefore(wheel, range.last + 1) - 1)])].date;
    return QStringLiteral("%1: %2 to %3, %4%5%6")
        .arg(name, dateText(first), dateText(last), console::counted(count, QStringLiteral("draw")), drawsOf,
             wheel == stats::kTutte ? QStringLiteral(", each counted once") : QString());
}

QString stateName(const stats::IndexedHistory &history, stats::DrawRange range)
{
    if (range.last < 0)
        return QStringLiteral("before the first draw");
    const Draw &last = history.history()[std::size_t(range.last)];
    return QStringLiteral("after the draw of %1 (%2 n. %3)")
        .arg(last.date.toString(Qt::ISODate))
        .arg(last.year)
        .arg(last.number);
}

} // namespace quintavio::statsAsked
