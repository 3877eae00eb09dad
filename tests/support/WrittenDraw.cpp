/*
 * Turns a handwritten line into a draw: the line is cut at the bars, the first piece gives up the
 * date, and each piece with words left yields one wheel, its code looked up as an index.
 */
#include "support/WrittenDraw.h"

#include <QStringList>

namespace quintavio::test {

namespace {

int wheelOfCode(const QString &code)
{
    for (int w = 0; w < wheelCount; ++w) {
        if (code.compare(QLatin1String(tenWheels[std::size_t(w)].code), Qt::CaseInsensitive) == 0)
            return w;
    }
    // The national wheel takes the index just past the ten; -1 tells the caller the code is
    // unknown.
    return code.compare(QLatin1String(nationalWheel.code), Qt::CaseInsensitive) == 0 ? wheelCount : -1;
}

} // namespace

WrittenDraw parseWrittenDraw(const QString &line)
{
    WrittenDraw draw;
    const QStringList parts = line.split(QLatin1Char('|'));
    for (qsizetype p = 0; p < parts.size(); ++p) {
        QStringList words = parts[p].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p == 0 && !words.isEmpty())
            draw.date = QDate::fromString(words.takeFirst(), Qt::ISODate);
        // A date alone or a trailing bar adds no wheel.
        if (words.isEmpty())
            continue;
        const QStringList code = words.takeFirst().split(QLatin1Char('@'));
        WrittenWheel wheel;
        wheel.wheel = wheelOfCode(code.first());
        // In "2020-01-02 BA 1 2 3 4 5 | RN@2020-01-03 6 7 8 9 10", BA takes the 2nd and RN the
        // 3rd.
        wheel.date = code.size() > 1 ? QDate::fromString(code[1], Qt::ISODate) : draw.date;
        Q_ASSERT(wheel.wheel >= 0 && words.size() == numbersPerWheel && draw.date.isValid());
        for (int i = 0; i < numbersPerWheel; ++i)
            wheel.numbers[std::size_t(i)] = words[i].toInt();
        draw.wheels.push_back(wheel);
    }
    return draw;
}

} // namespace quintavio::test
