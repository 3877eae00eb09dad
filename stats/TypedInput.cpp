#include "stats/TypedInput.h"

#include "common/InputError.h"
#include "stats/History.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace quintavio::stats {

namespace {

QString quoted(QStringView text)
{
    return QLatin1Char('"') + text.toString() + QLatin1Char('"');
}

} // namespace

QDate parseTypedDate(QStringView text, BareYear bareYear)
{
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression yearAlone(QStringLiteral("^\\d{4}$"));
    const QString trimmed = text.trimmed().toString();
    int year = 0, month = 0, day = 0;
    if (const QRegularExpressionMatch m = yearFirst.match(trimmed); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(3).toInt();
        day = m.captured(4).toInt();
    } else if (const QRegularExpressionMatch m = dayFirst.match(trimmed); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        year = m.captured(4).toInt();
    } else if (bareYear != BareYear::Refused && yearAlone.match(trimmed).hasMatch()) {
        year = trimmed.toInt();
        month = bareYear == BareYear::FirstDay ? 1 : 12;
        day = bareYear == BareYear::FirstDay ? 1 : 31;
    } else {
        throw TypedInputError(QStringLiteral("%1 is not a date: write DD/MM/YYYY, YYYY-MM-DD or YYYY/MM/DD%2")
                                  .arg(quoted(text), bareYear == BareYear::Refused ? QString() : QStringLiteral(", or a year")),
                              text.toString());
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        throw TypedInputError(QStringLiteral("%1: there is no such date").arg(quoted(text)), text.toString());
    return date;
}

int parseTypedWheel(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (const int byCode = wheelFromCode(trimmed); byCode >= 0)
        return byCode;
    for (int w = 0; w <= kTutte; ++w) {
        if (trimmed.compare(wheelName(w), Qt::CaseInsensitive) == 0)
            return w;
    }
    throw TypedInputError(QStringLiteral("unknown wheel %1: the wheels are BA CA FI GE MI NA PA RM TO VE or their "
                                         "names (Bari ... Venezia), RN (Nazionale, the national wheel) and TT (Tutte, "
                                         "the ten)")
                              .arg(quoted(text)),
                          text.toString());
}

std::vector<int> parseTypedWheels(const QStringList &texts)
{
    // Items apart by a comma or a semicolon (blanks around it belong to it), or by blanks.
    static const QRegularExpression separator(QStringLiteral("\\s*[,;]\\s*|\\s+"));
    std::vector<int> wheels;
    for (const QString &text : texts) {
        for (const QString &part : text.trimmed().split(separator)) {
            const int wheel = parseTypedWheel(part);
            if (std::find(wheels.begin(), wheels.end(), wheel) == wheels.end())
                wheels.push_back(wheel);
        }
    }
    return wheels;
}

} // namespace quintavio::stats
