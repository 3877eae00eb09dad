// The official history text: one line per wheel per draw, oldest first.
#include "common/WheelCodes.h"
#include "draws/DrawFileParsing.h"

namespace quintavio::drawfile {

namespace {

// Joins a wheel that the file dates a day or two away from the rest of its draw. A date
// holding one or two wheels is such a stray when a draw of the same year at most three
// days away lacks exactly those wheels and holds at least six others: no real draw was
// ever that small, so the wheels belong to that draw. Each join is noted with its lines.
void joinStrayWheels(DrawHistory &history)
{
    QList<Draw> joined;
    QList<Draw> &draws = history.draws;
    joined.reserve(draws.size());
    auto fits = [](const Draw &stray, const Draw &draw) {
        if (draw.year != stray.year || std::abs(draw.date.daysTo(stray.date)) > 3)
            return false;
        if (draw.drawnWheelCount() < 6 || draw.drawnWheelCount() + stray.drawnWheelCount() > wheelCount)
            return false;
        for (int w = 0; w < wheelCount; ++w) {
            if (stray.drawn(w) && draw.drawn(w))
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < draws.size(); ++i) {
        const Draw &stray = draws[i];
        if (stray.drawnWheelCount() > 2) {
            joined.append(stray);
            continue;
        }
        const bool toPrevious = !joined.isEmpty() && fits(stray, joined.last());
        const bool toNext = i + 1 < draws.size() && draws[i + 1].drawnWheelCount() > 2
                            && fits(stray, draws[i + 1]);
        if (!toPrevious && !toNext) {
            joined.append(stray);
            continue;
        }
        Draw *target = nullptr;
        if (toPrevious && toNext) {
            const qint64 before = joined.last().date.daysTo(stray.date);
            const qint64 after = stray.date.daysTo(draws[i + 1].date);
            if (before == after) {
                int line = 0;
                for (int w = 0; w < wheelCount; ++w)
                    line = std::max(line, stray.wheels[std::size_t(w)].line);
                fail(history.fileName, line,
                     QStringLiteral("the wheels dated %1 may belong to the draw of %2 or to "
                                    "that of %3; put them on the date of their draw")
                         .arg(messageDate(stray.date), messageDate(joined.last().date),
                              messageDate(draws[i + 1].date)));
            }
            target = before < after ? &joined.last() : &draws[i + 1];
        } else {
            target = toPrevious ? &joined.last() : &draws[i + 1];
        }
        for (int w = 0; w < wheelCount; ++w) {
            if (!stray.drawn(w))
                continue;
            const auto s = std::size_t(w);
            target->wheels[s] = stray.wheels[s];
            target->wheels[s].dateApart = stray.date;
            history.joinedWheels << JoinedWheel{target->date,
                                                QStringLiteral("%1: %2 dated %3 joined to the draw of %4, the "
                                                               "date of its other wheels; its own date is kept")
                                                    .arg(history.where(stray.wheels[s].line), wheelName(w),
                                                         messageDate(stray.date), messageDate(target->date))};
        }
    }
    draws = joined;
}

} // namespace

void readHistoryText(std::string_view content, DrawHistory &history)
{
    history.format = QStringLiteral("official history text");
    Collector collector(history);
    Group group;
    forEachLine(content, history.fileName, [&](std::string_view line, int number) {
        std::string_view tokens[8];
        int count = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i == line.size())
                break;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (count < 8)
                tokens[count] = line.substr(start, i - start);
            ++count;
        }
        if (count == 0)
            return; // a blank line
        if (count != 7)
            fail(history.fileName, number,
                 QStringLiteral("expected a date (YYYY/MM/DD), a wheel code and five numbers, "
                                "found %1 field(s)").arg(count));
        const QDate date = parseDate(tokens[0], '/', false);
        if (!date.isValid())
            fail(history.fileName, number, dateFault(tokens[0], '/', false));
        const int wheel = wheelOfCode(tokens[1]);
        if (wheel < 0)
            fail(history.fileName, number,
                 QStringLiteral("unknown wheel code %1 (known: BA CA FI GE MI NA PA RM RO TO "
                                "VE, and RN or NZ for the national wheel)")
                     .arg(quoted(tokens[1])));
        const Five five = readFive(tokens + 2, history.fileName, number, wheel);
        if (group.firstLine != 0 && date < group.date)
            fail(history.fileName, number,
                 QStringLiteral("the date %1 goes back from %2 on line %3; the lines must be in "
                                "date order, oldest first")
                     .arg(messageDate(date), messageDate(group.date))
                     .arg(group.firstLine));
        if (group.firstLine == 0 || date != group.date) {
            if (group.firstLine != 0)
                collector.flush(group);
            group = Group{};
            group.date = date;
            group.firstLine = number;
        }
        collector.add(group, wheel, five, number);
    });
    if (group.firstLine != 0)
        collector.flush(group);
    joinStrayWheels(history);
    refuseCutOff(history, false);
    numberByRank(history.draws);
}

} // namespace quintavio::drawfile
