#include "tools/DrawFileReader.h"

#include "common/Wheels.h"
#include "tools/LottoCalendar.h"
#include "tools/ToolError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace quintavio {

namespace {

constexpr int kNational = wheelCount; // slot of the national wheel
constexpr int kSlots = wheelCount + 1;
// No draw history comes near these: the whole history since 1871 is under 10 MB in every
// format, and its longest line under 100 characters.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxLineBytes = 1000;

const char kKnownFormats[] =
    "the formats known are: the official history text (lines \"YYYY/MM/DD CODE n1 n2 n3 n4 "
    "n5\"), the comma-separated export with the header \"Data estrazione,N. estr.,Ruota,1,2,"
    "3,4,5\", and an SQLite draw database (tables draws, wheels, draw_numbers)";

[[noreturn]] void unrecognised(const QString &fileName, const QString &what)
{
    throw ToolError(QStringLiteral("%1: the format is not recognised (%2); %3")
                        .arg(fileName, what, QLatin1String(kKnownFormats)));
}
using Five = std::array<int, numbersPerWheel>;

[[noreturn]] void fail(const QString &fileName, int line, const QString &what)
{
    throw ToolError(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what));
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A field of the file quoted in a message. A long one is cut, so that a damaged file with a
// line of megabytes still gives a message that fits on the screen.
QString quoted(const QString &field)
{
    constexpr qsizetype kShown = 40;
    if (field.size() <= kShown)
        return u'\'' + field + u'\'';
    qsizetype cut = kShown;
    if (field[cut - 1].isHighSurrogate())
        --cut;
    return QStringLiteral("'%1...' (%2 characters)").arg(field.left(cut)).arg(field.size());
}

QString quoted(std::string_view field)
{
    return quoted(text(field));
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString fiveText(const Five &five)
{
    QStringList parts;
    for (int n : five)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A whole number made of digits only (leading zeros allowed); -1 otherwise.
int digits(std::string_view s)
{
    if (s.empty() || s.size() > 6)
        return -1;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Parses "YYYY?MM?DD" (order 0) or "DD?MM?YYYY" (order 1) with the given separator.
QDate parseDate(std::string_view s, char separator, bool dayFirst)
{
    if (s.size() != 10)
        return {};
    const std::size_t y = dayFirst ? 6 : 0;
    const std::size_t d = dayFirst ? 0 : 8;
    if (s[dayFirst ? 2 : 4] != separator || s[dayFirst ? 5 : 7] != separator)
        return {};
    const int year = digits(s.substr(y, 4));
    const int month = digits(s.substr(dayFirst ? 3 : 5, 2));
    const int day = digits(s.substr(d, 2));
    if (year < 1 || month < 1 || day < 1)
        return {};
    return QDate(year, month, day);
}

// Wheel codes of the official history text: the slot, or -1.
int wheelFromCode(std::string_view code)
{
    if (code.size() != 2)
        return -1;
    const char upper[2] = {char(code[0] & ~0x20), char(code[1] & ~0x20)};
    const std::string_view wanted(upper, 2);
    for (int w = 0; w < wheelCount; ++w) {
        if (tenWheels[std::size_t(w)].code == wanted)
            return w;
    }
    if (wanted == "RO")
        return 7; // Roma's older code
    if (wanted == nationalWheel.code || wanted == "NZ")
        return kNational;
    return -1;
}

// Full wheel names of the comma-separated export: the slot, or -1.
int wheelFromName(const QString &name)
{
    for (int w = 0; w < wheelCount; ++w) {
        const std::string_view n = tenWheels[std::size_t(w)].name;
        if (name.compare(QLatin1String(n.data(), qsizetype(n.size())), Qt::CaseInsensitive) == 0)
            return w;
    }
    if (name.compare(QLatin1String(nationalWheel.name.data(), qsizetype(nationalWheel.name.size())), Qt::CaseInsensitive) == 0)
        return kNational;
    return -1;
}

QString slotName(int slot)
{
    const std::string_view n = slot == kNational ? nationalWheel.name : tenWheels[std::size_t(slot)].name;
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

// The lines of one date (one draw) while they are being read.
struct Group
{
    QDate date;
    int number = 0; // the draw number the file gives, 0 when none
    int firstLine = 0;
    std::array<Five, kSlots> numbers{};
    std::array<int, kSlots> line{};
};

class Collector
{
public:
    Collector(DrawHistory &history)
        : m_history(history)
    {
    }

    // Adds one wheel's five to the current group; exact repeats are dropped.
    void add(Group &group, int slot, const Five &five, int line)
    {
        const auto s = std::size_t(slot);
        if (group.line[s] != 0) {
            if (group.numbers[s] == five) {
                ++m_history.duplicatesDropped;
                return;
            }
            fail(m_history.fileName, line,
                 QStringLiteral("%1 of %2 was already given on line %3 with other numbers "
                                "(%4, here %5)")
                     .arg(slotName(slot), dateText(group.date))
                     .arg(group.line[s])
                     .arg(fiveText(group.numbers[s]), fiveText(five)));
        }
        group.numbers[s] = five;
        group.line[s] = line;
    }

    void flush(const Group &group)
    {
        Draw draw;
        draw.date = group.date;
        draw.year = group.date.year();
        draw.number = group.number;
        for (int w = 0; w < wheelCount; ++w) {
            draw.numbers[std::size_t(w)] = group.numbers[std::size_t(w)];
            draw.line[std::size_t(w)] = group.line[std::size_t(w)];
        }
        draw.national = group.numbers[kNational];
        draw.nationalLine = group.line[kNational];
        // A date holding only the national wheel is no draw of the ten.
        if (draw.drawnWheelCount() == 0) {
            m_history.nationalDropped += draw.hasNational();
            return;
        }
        m_history.nationalRead += draw.hasNational();
        m_history.draws.append(draw);
    }

private:
    DrawHistory &m_history;
};

// Reads the five numbers at tokens[first..first+4] of a line.
template<typename Token>
Five readFive(const Token *tokens, const QString &fileName, int line, int slot)
{
    Five five{};
    for (int i = 0; i < numbersPerWheel; ++i) {
        const std::string_view t = tokens[i];
        const int n = digits(t);
        if (n < 1 || n > highestNumber)
            fail(fileName, line, QStringLiteral("%1 is not a number from 1 to 90").arg(quoted(t)));
        for (int j = 0; j < i; ++j) {
            if (five[std::size_t(j)] == n)
                fail(fileName, line,
                     QStringLiteral("the number %1 appears twice among the five of %2")
                         .arg(n)
                         .arg(slotName(slot)));
        }
        five[std::size_t(i)] = n;
    }
    return five;
}

// Calls `each(line, number)` for every line, without its end (LF or CR LF). A line longer
// than any draw's is refused.
template<typename F>
void forEachLine(std::string_view content, const QString &fileName, F each)
{
    int number = 0;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (line.size() > std::size_t(kMaxLineBytes))
            fail(fileName, number + 1,
                 QStringLiteral("a line of %1 characters or more, longer than any draw's; not a draw history")
                     .arg(kMaxLineBytes + 1));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each(line, ++number);
    }
}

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
                for (int l : stray.line)
                    line = std::max(line, l);
                fail(history.fileName, line,
                     QStringLiteral("the wheels dated %1 may belong to the draw of %2 or to "
                                    "that of %3; put them on the date of their draw")
                         .arg(dateText(stray.date), dateText(joined.last().date),
                              dateText(draws[i + 1].date)));
            }
            target = before < after ? &joined.last() : &draws[i + 1];
        } else {
            target = toPrevious ? &joined.last() : &draws[i + 1];
        }
        for (int w = 0; w < wheelCount; ++w) {
            if (!stray.drawn(w))
                continue;
            const auto s = std::size_t(w);
            target->numbers[s] = stray.numbers[s];
            target->line[s] = stray.line[s];
            target->wheelDate[s] = stray.date;
            history.joinedWheels << JoinedWheel{target->date,
                                                QStringLiteral("%1: %2 dated %3 joined to the draw of %4, the "
                                                               "date of its other wheels; its own date is kept")
                                                    .arg(history.where(stray.line[s]), slotName(w),
                                                         dateText(stray.date), dateText(target->date))};
        }
    }
    draws = joined;
}

// CONCORSO for files that give none: the archive's rule, the rank of the draw within its
// year with the known breaks of the official numbering.
void numberByRank(QList<Draw> &draws)
{
    int year = 0;
    int rank = 0;
    for (Draw &draw : draws) {
        rank = draw.year == year ? rank + 1 : 1;
        year = draw.year;
        draw.number = LottoCalendar::drawNumber(year, rank, draw.date);
    }
}

// A file broken off in the middle of a draw: its last draw, in the file's order, lacks
// wheels that the draw before it had.
void refuseCutOff(const DrawHistory &history, bool newestFirst)
{
    if (history.draws.size() < 2)
        return;
    const Draw &last = newestFirst ? history.draws.first() : history.draws.last();
    const Draw &before = newestFirst ? history.draws.at(1) : history.draws.at(history.draws.size() - 2);
    QStringList lacking;
    for (int w = 0; w < wheelCount; ++w) {
        if (before.drawn(w) && !last.drawn(w))
            lacking << slotName(w);
    }
    if (before.hasNational() && !last.hasNational())
        lacking << slotName(kNational);
    if (lacking.isEmpty())
        return;
    throw ToolError(QStringLiteral("%1: the file is cut off: its %2 draw, of %3, lacks %4, drawn on "
                                   "%5; get the whole file again")
                        .arg(history.fileName, newestFirst ? QStringLiteral("oldest") : QStringLiteral("last"),
                             dateText(last.date), lacking.join(QStringLiteral(", ")), dateText(before.date)));
}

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
            fail(history.fileName, number,
                 QStringLiteral("%1 is not a date written YYYY/MM/DD").arg(quoted(tokens[0])));
        const int slot = wheelFromCode(tokens[1]);
        if (slot < 0)
            fail(history.fileName, number,
                 QStringLiteral("unknown wheel code %1 (known: BA CA FI GE MI NA PA RM RO TO "
                                "VE, and RN or NZ for the national wheel)")
                     .arg(quoted(tokens[1])));
        const Five five = readFive(tokens + 2, history.fileName, number, slot);
        if (group.firstLine != 0 && date < group.date)
            fail(history.fileName, number,
                 QStringLiteral("the date %1 goes back from %2 on line %3; the lines must be in "
                                "date order, oldest first")
                     .arg(dateText(date), dateText(group.date))
                     .arg(group.firstLine));
        if (group.firstLine == 0 || date != group.date) {
            if (group.firstLine != 0)
                collector.flush(group);
            group = Group{};
            group.date = date;
            group.firstLine = number;
        }
        collector.add(group, slot, five, number);
    });
    if (group.firstLine != 0)
        collector.flush(group);
    joinStrayWheels(history);
    refuseCutOff(history, false);
    numberByRank(history.draws);
}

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
            fail(history.fileName, number,
                 QStringLiteral("%1 is not a date written DD/MM/YYYY").arg(quoted(fields[0])));
        const int drawNumber = digits(fields[1]);
        if (drawNumber < 1 || drawNumber > 999)
            fail(history.fileName, number,
                 QStringLiteral("%1 is not a draw number").arg(quoted(fields[1])));
        const int slot = wheelFromName(text(fields[2]));
        if (slot < 0)
            fail(history.fileName, number,
                 QStringLiteral("unknown wheel %1 (known: Bari, Cagliari, Firenze, Genova, "
                                "Milano, Napoli, Palermo, Roma, Torino, Venezia, Nazionale)")
                     .arg(quoted(fields[2])));
        const Five five = readFive(fields + 3, history.fileName, number, slot);
        if (group.firstLine != 0 && date > group.date)
            fail(history.fileName, number,
                 QStringLiteral("the date %1 is later than %2 on line %3; this export lists the "
                                "newest draws first")
                     .arg(dateText(date), dateText(group.date))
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
                         .arg(dateText(date))
                         .arg(previousNumber)
                         .arg(dateText(previousDate))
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
        collector.add(group, slot, five, number);
    });
    if (group.firstLine != 0)
        collector.flush(group);
    std::reverse(history.draws.begin(), history.draws.end());
    refuseCutOff(history, true);
}

void readDatabase(const QString &path, DrawHistory &history)
{
    history.format = QStringLiteral("SQLite draw database");
    history.fromDatabase = true;
    const QString connection = QStringLiteral("quintavio-source-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        auto close = qScopeGuard([&] {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
        });
        if (!db.open())
            throw ToolError(QStringLiteral("%1: cannot open the database: %2")
                                .arg(history.fileName, db.lastError().text()));
        const QStringList tables = db.tables();
        for (const char *name : {"draws", "wheels", "draw_numbers"}) {
            if (!tables.contains(QLatin1String(name), Qt::CaseInsensitive))
                throw ToolError(QStringLiteral("%1: an SQLite database without the tables draws, "
                                               "wheels and draw_numbers, not a draw history")
                                    .arg(history.fileName));
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT d.id, d.draw_date, w.name, n.position, n.value FROM draw_numbers n "
                "JOIN draws d ON d.id = n.draw_id JOIN wheels w ON w.id = n.wheel_id "
                "ORDER BY d.draw_date, d.id, w.id, n.position")))
            throw ToolError(QStringLiteral("%1: cannot read the draws: %2")
                                .arg(history.fileName, query.lastError().text()));
        Collector collector(history);
        Group group;
        // Draw ids may take any value, 0 and negative ones included; each draw is located
        // by its rank in the query, and history.drawIds gives its id back.
        std::optional<qint64> groupId;
        std::array<int, kSlots> filled{}; // positions seen per wheel of the current draw
        auto fault = [&](qint64 id, const QString &what) {
            throw ToolError(QStringLiteral("%1 (draw id %2): %3").arg(history.fileName).arg(id).arg(what));
        };
        auto finish = [&] {
            for (int s = 0; s < kSlots; ++s) {
                if (filled[std::size_t(s)] == 0)
                    continue;
                if (filled[std::size_t(s)] != 0x3e)
                    fault(*groupId, QStringLiteral("%1 does not have its five numbers").arg(slotName(s)));
                const Five &five = group.numbers[std::size_t(s)];
                for (int i = 0; i < numbersPerWheel; ++i) {
                    for (int j = 0; j < i; ++j) {
                        if (five[std::size_t(i)] == five[std::size_t(j)])
                            fault(*groupId, QStringLiteral("the number %1 appears twice among the "
                                                          "five of %2")
                                               .arg(five[std::size_t(i)])
                                               .arg(slotName(s)));
                    }
                }
                group.line[std::size_t(s)] = int(history.drawIds.size());
            }
            collector.flush(group);
        };
        while (query.next()) {
            bool idOk = false;
            const qint64 id = query.value(0).toLongLong(&idOk);
            if (!idOk)
                throw ToolError(QStringLiteral("%1: the draw id %2 is not a whole number")
                                    .arg(history.fileName, quoted(query.value(0).toString())));
            if (!groupId || id != *groupId) {
                const QDate date = QDate::fromString(query.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
                if (!date.isValid())
                    fault(id, QStringLiteral("%1 is not a date written YYYY-MM-DD")
                                  .arg(quoted(query.value(1).toString())));
                if (groupId) {
                    finish();
                    if (date == group.date)
                        fault(id, QStringLiteral("a second draw dated %1").arg(dateText(date)));
                }
                history.drawIds.append(id);
                group = Group{};
                group.date = date;
                group.firstLine = int(history.drawIds.size());
                groupId = id;
                filled = {};
            }
            const int slot = wheelFromName(query.value(2).toString());
            if (slot < 0)
                fault(id, QStringLiteral("unknown wheel %1").arg(quoted(query.value(2).toString())));
            const int position = query.value(3).toInt();
            const int value = query.value(4).toInt();
            if (position < 1 || position > numbersPerWheel || (filled[std::size_t(slot)] & (1 << position)))
                fault(id, QStringLiteral("%1 has a bad or repeated position %2").arg(slotName(slot)).arg(position));
            if (value < 1 || value > highestNumber)
                fault(id, QStringLiteral("%1 is not a number from 1 to 90").arg(value));
            filled[std::size_t(slot)] |= 1 << position;
            group.numbers[std::size_t(slot)][std::size_t(position - 1)] = value;
        }
        if (groupId)
            finish();
    }
    numberByRank(history.draws);
}

// The first field of the first line that is not blank: how the history text begins.
std::string_view firstField(std::string_view view)
{
    const std::size_t start = view.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    std::size_t end = start;
    while (end < view.size() && view[end] != ' ' && view[end] != '\t' && view[end] != '\r' && view[end] != '\n')
        ++end;
    return view.substr(start, end - start);
}

// Text with NUL bytes: UTF-16 (every other byte NUL in plain text), or binary.
[[noreturn]] void refuseNul(std::string_view view, const QString &fileName)
{
    const bool bom = view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF");
    std::size_t zeros = 0;
    const std::size_t sample = std::min<std::size_t>(view.size(), 4096);
    for (std::size_t i = 0; i < sample; ++i)
        zeros += view[i] == 0;
    if (bom || (sample >= 8 && zeros * 3 >= sample && zeros * 5 <= sample * 3))
        unrecognised(fileName, QStringLiteral("UTF-16 text; save it as UTF-8 or plain ASCII"));
    unrecognised(fileName, QStringLiteral("a binary file"));
}

} // namespace

DrawHistory DrawFileReader::readText(const QByteArray &content, const QString &fileName)
{
    DrawHistory history;
    history.fileName = fileName;
    if (content.size() > kMaxFileBytes)
        throw ToolError(QStringLiteral("%1: larger than %2 MiB, too large to be a draw history")
                            .arg(fileName)
                            .arg(kMaxFileBytes / (1024 * 1024)));
    std::string_view view(content.constData(), std::size_t(content.size()));
    if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
        refuseNul(view, fileName);
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3); // a byte order mark written by some editors
    if (view.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ToolError(QStringLiteral("%1: the file is empty").arg(fileName));
    if (std::memchr(view.data(), 0, view.size()) != nullptr)
        refuseNul(view, fileName);
    history.draws.reserve(qsizetype(view.size() / 250) + 16); // a draw takes about 11 lines
    if (view.starts_with("Data estrazione")) {
        readExport(view, history);
    } else {
        // The history text begins with a date: YYYY/MM/DD.
        const std::string_view first = firstField(view);
        const bool dateShaped = first.size() == 10 && first[4] == '/' && first[7] == '/';
        if (!dateShaped)
            unrecognised(fileName, QStringLiteral("it begins with %1, neither a date YYYY/MM/DD nor the export's header")
                                       .arg(quoted(first)));
        readHistoryText(view, history);
    }
    if (history.draws.isEmpty())
        throw ToolError(QStringLiteral("%1: no draw of the ten wheels in the file").arg(fileName));
    return history;
}

DrawHistory DrawFileReader::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("%1: cannot read the file: %2").arg(path, file.errorString()));
    if (QFileInfo(path).isDir())
        throw ToolError(QStringLiteral("%1: a folder, not a file").arg(path));
    // Read a bounded amount, in pieces, so that a device without end (/dev/zero) or a huge
    // file is refused after a few megabytes at most, never read whole into memory.
    constexpr qint64 kPiece = 1024 * 1024;
    QByteArray content;
    qsizetype lineStart = 0; // where the line being read began
    for (;;) {
        const qsizetype before = content.size();
        content.resize(before + kPiece);
        const qint64 got = file.read(content.data() + before, kPiece);
        if (got < 0)
            throw ToolError(QStringLiteral("%1: cannot read the file: %2").arg(path, file.errorString()));
        content.resize(before + qsizetype(got));
        if (got == 0)
            break;
        if (before == 0 && content.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            break;
        const std::string_view piece(content.constData() + before, std::size_t(got));
        if (std::memchr(piece.data(), 0, piece.size()) != nullptr)
            refuseNul(std::string_view(content.constData(), std::size_t(content.size())), path);
        const std::size_t lastBreak = piece.rfind('\n');
        if (lastBreak != std::string_view::npos)
            lineStart = before + qsizetype(lastBreak) + 1;
        if (content.size() - lineStart > kMaxLineBytes)
            break; // the reader names the line
        if (content.size() > kMaxFileBytes)
            break;
    }
    file.close();
    if (content.startsWith(QByteArrayView("SQLite format 3\0", 16))) {
        if (QFileInfo(path).size() > kMaxFileBytes)
            throw ToolError(QStringLiteral("%1: larger than %2 MiB, too large to be a draw history")
                                .arg(path)
                                .arg(kMaxFileBytes / (1024 * 1024)));
        DrawHistory history;
        history.fileName = path;
        readDatabase(path, history);
        if (history.draws.isEmpty())
            throw ToolError(QStringLiteral("%1: no draw of the ten wheels in the database").arg(path));
        return history;
    }
    return readText(content, path);
}

} // namespace quintavio
