#include "draws/DrawFileParsing.h"

#include "draws/LottoCalendar.h"

#include <QLocale>
#include <QStringList>

namespace quintavio::drawfile {

namespace {

const char kKnownFormats[] =
    "the formats known are: the official history text (lines \"YYYY/MM/DD CODE n1 n2 n3 n4 "
    "n5\"), the comma-separated export with the header \"Data estrazione,N. estr.,Ruota,1,2,"
    "3,4,5\", and an SQLite draw database (tables draws, wheels, draw_numbers)";

} // namespace

[[noreturn]] void unrecognised(const QString &fileName, const QString &what)
{
    throw Error(QStringLiteral("%1: the format is not recognised (%2); %3")
                        .arg(fileName, what, QLatin1String(kKnownFormats)));
}

[[noreturn]] void fail(const QString &fileName, int line, const QString &what)
{
    throw Error(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what));
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

namespace {

// A control character written so that it shows: a carriage return is invisible on a
// terminal, or sends the rest of the message over its beginning.
QString visible(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

QString quoted(const QString &field)
{
    constexpr qsizetype kShown = 40;
    if (field.size() <= kShown)
        return u'\'' + visible(field) + u'\'';
    qsizetype cut = kShown;
    if (field[cut - 1].isHighSurrogate())
        --cut;
    return QStringLiteral("'%1...' (%2 characters)").arg(visible(field.left(cut))).arg(field.size());
}

QString quoted(std::string_view field)
{
    return quoted(text(field));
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

QString dateFault(std::string_view s, char separator, bool dayFirst)
{
    const QString form = dayFirst ? QStringLiteral("DD%1MM%1YYYY").arg(QLatin1Char(separator))
                                  : QStringLiteral("YYYY%1MM%1DD").arg(QLatin1Char(separator));
    const bool shaped = s.size() == 10 && s[dayFirst ? 2 : 4] == separator && s[dayFirst ? 5 : 7] == separator;
    const int year = shaped ? digits(s.substr(dayFirst ? 6 : 0, 4)) : -1;
    const int month = shaped ? digits(s.substr(dayFirst ? 3 : 5, 2)) : -1;
    const int day = shaped ? digits(s.substr(dayFirst ? 0 : 8, 2)) : -1;
    if (year < 0 || month < 0 || day < 0)
        return QStringLiteral("%1 is not a date written %2").arg(quoted(s), form);
    if (year == 0)
        return QStringLiteral("%1 is no day of the calendar: there is no year 0").arg(quoted(s));
    if (month < 1 || month > 12)
        return QStringLiteral("%1 is no day of the calendar: there is no month %2").arg(quoted(s)).arg(month);
    const int days = QDate(year, month, 1).daysInMonth();
    return QStringLiteral("%1 is no day of the calendar: %2 %3 has %4 days")
        .arg(quoted(s), QLocale::c().monthName(month))
        .arg(year)
        .arg(days);
}

int wheelFromName(const QString &name)
{
    for (int w = 0; w < wheelCount; ++w) {
        const std::string_view n = tenWheels[std::size_t(w)].name;
        if (name.compare(QLatin1String(n.data(), qsizetype(n.size())), Qt::CaseInsensitive) == 0)
            return w;
    }
    if (name.compare(QLatin1String(nationalWheel.name.data(), qsizetype(nationalWheel.name.size())), Qt::CaseInsensitive) == 0)
        return nationalWheelIndex;
    return -1;
}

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

void refuseImpossible(const DrawHistory &history, const QDate &today)
{
    // The history of the Italian Lotto begins in 1871; four draws a week in a year of 53
    // weeks at most.
    const QDate firstYear(1871, 1, 1);
    constexpr int kMostDrawsInYear = 4 * 53;
    int year = 0;
    int drawsInYear = 0;
    for (const Draw &draw : history.draws) {
        int first = 0;
        for (int w = 0; w < wheelCount; ++w) {
            const int l = draw.wheels[std::size_t(w)].line;
            if (l != 0 && (first == 0 || l < first))
                first = l;
        }
        const QString where = history.where(first);
        if (draw.date < firstYear)
            throw Error(QStringLiteral("%1: the date %2 is before 1871, when the history of the Lotto's draws begins")
                                .arg(where, messageDate(draw.date)));
        if (draw.date > today)
            throw Error(QStringLiteral("%1: the date %2 is after today, %3").arg(where, messageDate(draw.date), messageDate(today)));
        for (int w = 0; w < wheelsWithNational; ++w) {
            const QDate date = draw.dateOf(w);
            if (draw.drawn(w) && !LottoCalendar::wheelExisted(w, date))
                throw Error(QStringLiteral("%1: numbers of %2 dated %3, before its first draw on %4")
                                    .arg(history.where(draw.wheels[std::size_t(w)].line), wheelName(w), messageDate(date),
                                         messageDate(LottoCalendar::firstDraw(w))));
        }
        drawsInYear = draw.year == year ? drawsInYear + 1 : 1;
        year = draw.year;
        if (drawsInYear > kMostDrawsInYear)
            throw Error(QStringLiteral("%1: more than %2 draws in %3, more than the Lotto ever drew in a year (four a "
                                           "week at most)")
                                .arg(history.fileName)
                                .arg(kMostDrawsInYear)
                                .arg(year));
    }
}

void refuseCutOff(const DrawHistory &history, bool newestFirst)
{
    if (history.draws.size() < 2)
        return;
    const Draw &last = newestFirst ? history.draws.first() : history.draws.last();
    const Draw &before = newestFirst ? history.draws.at(1) : history.draws.at(history.draws.size() - 2);
    QStringList lacking;
    for (int w = 0; w < wheelCount; ++w) {
        if (before.drawn(w) && !last.drawn(w))
            lacking << wheelName(w);
    }
    if (before.hasNational() && !last.hasNational())
        lacking << wheelName(nationalWheelIndex);
    if (lacking.isEmpty())
        return;
    throw Error(QStringLiteral("%1: the file is cut off: its %2 draw, of %3, lacks %4, drawn on "
                                   "%5; get the whole file again")
                        .arg(history.fileName, newestFirst ? QStringLiteral("oldest") : QStringLiteral("last"),
                             messageDate(last.date), lacking.join(QStringLiteral(", ")), messageDate(before.date)));
}

} // namespace quintavio::drawfile
