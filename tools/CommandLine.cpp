#include "tools/CommandLine.h"

#include "common/InputError.h"

#include <QCommandLineParser>

namespace quintavio {

CommandLine::CommandLine(const QCommandLineParser &parser)
    : m_parser(parser)
{
}

bool CommandLine::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

QString CommandLine::value(const QString &option) const
{
    return m_parser.value(option);
}

QStringList CommandLine::values(const QString &option) const
{
    return m_parser.values(option);
}

QStringList CommandLine::arguments() const
{
    return m_parser.positionalArguments();
}

QDate CommandLine::date(const QString &option, stats::BareYear bareYear) const
{
    try {
        return stats::parseTypedDate(value(option), bareYear);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("--%1 %2").arg(option, e.message()));
    }
}

int CommandLine::number(const QString &option, int low, int high) const
{
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < low || n > high)
        throw InputError(QStringLiteral("--%1 \"%2\" is not a whole number from %3 to %4").arg(option, value(option)).arg(low).arg(high));
    return n;
}

int CommandLine::positiveNumber(const QString &option) const
{
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < 1)
        throw InputError(QStringLiteral("--%1 \"%2\" is not a positive whole number").arg(option, value(option)));
    return n;
}

std::vector<int> CommandLine::wheels(const QString &option, const std::vector<int> &fallback) const
{
    if (!isSet(option))
        return fallback;
    try {
        return stats::parseTypedWheels(values(option));
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("--%1: %2").arg(option, e.message()));
    }
}

stats::Period CommandLine::period() const
{
    stats::Period period;
    QString end;
    if (isSet(QStringLiteral("from")))
        period.from = date(QStringLiteral("from"), stats::BareYear::FirstDay);
    if (isSet(QStringLiteral("until"))) {
        period.until = date(QStringLiteral("until"), stats::BareYear::LastDay);
        end = QStringLiteral("--until ") + period.until.toString(Qt::ISODate);
    } else if (isSet(QStringLiteral("before"))) {
        const QDate before = date(QStringLiteral("before"), stats::BareYear::FirstDay);
        period.until = before.addDays(-1);
        end = QStringLiteral("--before ") + before.toString(Qt::ISODate);
    }
    if (period.from.isValid() && period.until.isValid() && period.from > period.until)
        throw InputError(QStringLiteral("--from %1 comes after %2").arg(period.from.toString(Qt::ISODate), end));
    return period;
}

} // namespace quintavio
