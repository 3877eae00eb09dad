#include "tools/StatsAsked.h"

#include "common/InputError.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"

#include <optional>

namespace quintavio::statsAsked {

std::vector<stats::Combination> combinations(const CommandLine &line)
{
    std::vector<stats::Combination> result;
    for (const QString &text : line.arguments()) {
        QString why;
        const std::optional<stats::Combination> c = stats::Combination::parse(text, &why);
        if (!c)
            throw InputError(why);
        if (std::find(result.begin(), result.end(), *c) == result.end())
            result.push_back(*c);
    }
    const bool ambi = line.isSet(QStringLiteral("ambi"));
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

QString dateText(const QDate &date, const QString &none)
{
    return date.isValid() ? date.toString(Qt::ISODate) : none;
}

QString wheelHeading(const stats::IndexedHistory &history, int wheel, stats::DrawRange range,
                     const stats::Period &period)
{
    // A bound the user set is shown as set; else the wheel's first or last draw in the
    // range, or the archive's when the wheel has none there.
    const stats::History &draws = history.history();
    const int count = history.wheelDraws(wheel, range);
    QDate first = draws.empty() ? QDate() : draws.front().date;
    QDate last = draws.empty() ? QDate() : draws.back().date;
    if (count > 0) {
        const std::vector<int> &own = history.drawsOfWheel(wheel);
        first = draws[std::size_t(own[std::size_t(history.wheelDrawsBefore(wheel, range.first))])].date;
        last = draws[std::size_t(own[std::size_t(history.wheelDrawsBefore(wheel, range.last + 1) - 1)])].date;
    }
    const QDate from = period.from.isValid() ? period.from : first;
    const QDate until = period.until.isValid() ? period.until : last;
    const QString counted = console::counted(count, QStringLiteral("draw"));
    return QStringLiteral("%1 %2: %3 to %4, %5")
        .arg(stats::wheelCode(wheel), stats::wheelName(wheel), dateText(from), dateText(until),
             wheel == stats::kTutte ? counted + QStringLiteral(" of the ten wheels, each counted once")
                                    : counted + QStringLiteral(" of the wheel"));
}

QString stateName(const stats::IndexedHistory &history, stats::DrawRange range)
{
    if (range.last < 0)
        return QStringLiteral("before the first draw");
    const stats::Draw &last = history.history()[std::size_t(range.last)];
    return QStringLiteral("after the draw of %1 (%2 n. %3)")
        .arg(last.date.toString(Qt::ISODate))
        .arg(last.year)
        .arg(last.number);
}

} // namespace quintavio::statsAsked
