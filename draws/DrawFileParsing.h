#pragma once

// The pieces that the readers of the draw-file formats share: the wheels, the limits
// of a sane file, the wording of errors, the reading of fields and lines, and the
// collecting of a file's lines into draws. Only the draw-file reader's own sources use it.

#include "common/FiveRule.h"
#include "common/MessageDate.h"
#include "common/WheelNames.h"
#include "common/Wheels.h"
#include "draws/DrawHistory.h"
#include "common/Error.h"

#include <QDate>
#include <QString>

#include <array>
#include <string_view>

namespace quintavio::drawfile {

// No draw history comes near these: the whole history since 1871 is under 10 MB in every
// format, and its longest line under 100 characters.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxLineBytes = 1000;

// Refuses a file whose format is none of those known, saying why (`what`) and which are known.
[[noreturn]] void unrecognised(const QString &fileName, const QString &what);

// Refuses the file at a line (or at the rank of a draw in a database), saying what is wrong.
[[noreturn]] void fail(const QString &fileName, int line, const QString &what);

// Bytes of the file, read as UTF-8.
QString text(std::string_view s);

// A field of the file quoted in a message. A long one is cut, so that a damaged file with a
// line of megabytes still gives a message that fits on the screen.
QString quoted(const QString &field);
QString quoted(std::string_view field);

QString fiveText(const Five &five);
// A field without the blanks and tabs around it.
std::string_view trimmed(std::string_view s);

// A whole number made of digits only (leading zeros allowed); -1 otherwise.
int digits(std::string_view s);

// Parses "YYYY?MM?DD" (order 0) or "DD?MM?YYYY" (order 1) with the given separator.
QDate parseDate(std::string_view s, char separator, bool dayFirst);
// Why parseDate refused `s`, for a message: not written in the form asked ("'2019-2-3' is
// not a date written YYYY/MM/DD"), or written so but no day of the calendar ("'2019/02/30'
// is no day of the calendar: February 2019 has 28 days").
QString dateFault(std::string_view s, char separator, bool dayFirst);

// Full wheel names of the comma-separated export: the wheel, or -1.
int wheelFromName(const QString &name);

// The lines of one date (one draw) while they are being read.
struct Group
{
    QDate date;
    int number = 0; // the draw number the file gives, 0 when none
    int firstLine = 0;
    std::array<Five, wheelsWithNational> numbers{};
    std::array<int, wheelsWithNational> line{};
};

// Turns the groups of a file, one at a time, into the draws of its history.
class Collector
{
public:
    Collector(DrawHistory &history)
        : m_history(history)
    {
    }

    // Adds one wheel's five to the current group; exact repeats are dropped.
    void add(Group &group, int wheel, const Five &five, int line)
    {
        const auto s = std::size_t(wheel);
        if (group.line[s] != 0) {
            if (group.numbers[s] == five) {
                ++m_history.duplicatesDropped;
                return;
            }
            fail(m_history.fileName, line,
                 QStringLiteral("%1 of %2 was already given on line %3 with other numbers "
                                "(%4, here %5)")
                     .arg(wheelName(wheel), messageDate(group.date))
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
        for (int wheel = 0; wheel < wheelsWithNational; ++wheel) {
            const auto s = std::size_t(wheel);
            if (group.line[s] == 0)
                continue;
            draw.wheels[s].setDrawn(group.numbers[s]);
            draw.wheels[s].line = group.line[s];
        }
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
Five readFive(const Token *tokens, const QString &fileName, int line, int wheel)
{
    Five five{};
    for (int i = 0; i < numbersPerWheel; ++i)
        five[std::size_t(i)] = digits(std::string_view(tokens[i]));
    if (const std::optional<FiveFault> fault = checkFive(five).first()) {
        if (fault->rule == FiveFault::Rule::Range)
            fail(fileName, line, QStringLiteral("%1 is not a number from 1 to 90").arg(quoted(std::string_view(tokens[fault->position]))));
        fail(fileName, line,
             QStringLiteral("the number %1 appears twice among the five of %2").arg(fault->number).arg(wheelName(wheel)));
    }
    return five;
}

// Calls `each(line, number)` for every line, without its end (LF or CR LF). A carriage
// return elsewhere (lines ending in CR alone) and a line longer than any draw's are refused.
template<typename F>
void forEachLine(std::string_view content, const QString &fileName, F each)
{
    int number = 0;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        const std::size_t cr = line.substr(0, std::size_t(kMaxLineBytes)).find('\r');
        if (cr != std::string_view::npos && cr + 1 < line.size())
            fail(fileName, number + 1,
                 QStringLiteral("a carriage return (CR) at character %1 of the line, not at its end: the lines of a "
                                "draw file end in LF or CR LF (a file whose lines end in CR alone needs converting, "
                                "as with \"tr '\\r' '\\n'\")")
                     .arg(cr + 1));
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

// CONCORSO for files that give none: the archive's rule, the rank of the draw within its
// year with the known breaks of the official numbering.
void numberByRank(QList<Draw> &draws);

// A file broken off in the middle of a draw: its last draw, in the file's order, lacks
// wheels that the draw before it had.
void refuseCutOff(const DrawHistory &history, bool newestFirst);

// Refuses what no draw of the Lotto can be: a date before 1871 or after `today`, numbers
// of a wheel dated before its first draw, or a year of more draws than four a week (the
// most the Lotto has drawn, since 2023).
void refuseImpossible(const DrawHistory &history, const QDate &today);

// The formats, each in a source of its own. Each fills `history` (whose fileName is set)
// with the draws it reads, oldest first, and throws Error on bad input.
// The official history text: "YYYY/MM/DD CODE n1 n2 n3 n4 n5" lines, oldest first.
void readHistoryText(std::string_view content, DrawHistory &history);
// The comma-separated export, newest first, under its header line.
void readExport(std::string_view content, DrawHistory &history);
// An SQLite draw database (tables draws, wheels, draw_numbers) at `path`.
void readDatabase(const QString &path, DrawHistory &history);

} // namespace quintavio::drawfile
