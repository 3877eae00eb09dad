// The comma-separated export: a header line, then one line per wheel per draw, newest first.
#include "draws/DrawFileParsing.h"

#include <algorithm>

namespace quintavio::drawfile {

void readExport(std::string_view content, DrawHistory &history)
{
    history.format = QStringLiteral("comma-separated export");
    history.numbered = true;
    Collector collector(history);
    Group group;
    int previousNumber = 0; // the number of the later draw read before this one
    QDate previousDate;
    int previousLine = 0;
    forEachLine(content, history.fileName, [&](std::string_view line, int number) {
        if (number == 1) {
            if (trimmed(line) != "Data estrazione,N. estr.,Ruota,1,2,3,4,5")
                unrecognised(history.fileName,
                             QStringLiteral("the first line is not the export's header, %1").arg(quoted(trimmed(line))));
            return;
        }
        if (trimmed(line).empty())
            return;
        std::string_view fields[8];
        int count = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            if (count < 8)
                fields[count] = trimmed(line.substr(start, comma - start));
            ++count;
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        if (count != 8)
            fail(history.fileName, number,
                 QStringLiteral("expected 8 fields (date, draw number, wheel, five numbers), "
                                "found %1")
                     .arg(count));
        const QDate date = parseDate(fields[0], '/', true);
        if (!date.isValid())
            fail(history.fileName, number, dateFault(fields[0], '/', true));
        const int drawNumber = digits(fields[1]);
        if (drawNumber < 1 || drawNumber > 999)
            fail(history.fileName, number,
                 QStringLiteral("%1 is not a draw number").arg(quoted(fields[1])));
        const int wheel = wheelFromName(text(fields[2]));
        if (wheel < 0)
            fail(history.fileName, number,
                 QStringLiteral("unknown wheel %1 (known: Bari, Cagliari, Firenze, Genova, "
                                "Milano, Napoli, Palermo, Roma, Torino, Venezia, Nazionale)")
                     .arg(quoted(fields[2])));
        const Five five = readFive(fields + 3, history.fileName, number, wheel);
        if (group.firstLine != 0 && date > group.date)
            fail(history.fileName, number,
                 QStringLiteral("the date %1 is later than %2 on line %3; this export lists the "
                                "newest draws first")
                     .arg(messageDate(date), messageDate(group.date))
                     .arg(group.firstLine));
        if (group.firstLine == 0 || date != group.date) {
            if (group.firstLine != 0) {
                collector.flush(group);
                previousNumber = group.number;
                previousDate = group.date;
                previousLine = group.firstLine;
            }
            if (previousNumber != 0 && date.year() == previousDate.year()
                && drawNumber >= previousNumber)
                fail(history.fileName, number,
                     QStringLiteral("draw number %1 of %2 is not below %3 of the later draw of %4 "
                                    "on line %5")
                         .arg(drawNumber)
                         .arg(messageDate(date))
                         .arg(previousNumber)
                         .arg(messageDate(previousDate))
                         .arg(previousLine));
            group = Group{};
            group.date = date;
            group.number = drawNumber;
            group.firstLine = number;
        } else if (drawNumber != group.number) {
            fail(history.fileName, number,
                 QStringLiteral("draw number %1 differs from %2 given for the same date on line %3")
                     .arg(drawNumber)
                     .arg(group.number)
                     .arg(group.firstLine));
        }
        collector.add(group, wheel, five, number);
    });
    if (group.firstLine != 0)
        collector.flush(group);
    std::reverse(history.draws.begin(), history.draws.end());
    refuseCutOff(history, true);
}

} // namespace quintavio::drawfile
