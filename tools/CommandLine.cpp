#include "tools/CommandLine.h"

#include "common/Error.h"
#include "common/InputError.h"

#include <QCommandLineParser>

namespace quintavio {

CommandLine::CommandLine(const QCommandLineParser &parser, const Command::Declaration &declaration)
    : m_parser(parser)
    , m_declaration(declaration)
{
}

const QString &CommandLine::declared(const Command::Option &option) const
{
    for (const Command::Option &own : m_declaration.options) {
        if (own.name == option.name)
            return option.name;
    }
    throw Error(QStringLiteral("the command reads --%1, which it does not declare").arg(option.name));
}

bool CommandLine::isSet(const Command::Option &option) const
{
    return m_parser.isSet(declared(option));
}

QString CommandLine::value(const Command::Option &option) const
{
    return m_parser.value(declared(option));
}

QStringList CommandLine::values(const Command::Option &option) const
{
    return m_parser.values(declared(option));
}

QStringList CommandLine::arguments() const
{
    return m_parser.positionalArguments();
}

QDate CommandLine::date(const Command::Option &option, stats::BareYear bareYear) const
{
    try {
        return stats::parseTypedDate(value(option), bareYear);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("--%1 %2").arg(option.name, e.message()));
    }
}

int CommandLine::number(const Command::Option &option, int low, int high) const
{
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < low || n > high)
        throw InputError(QStringLiteral("--%1 \"%2\" is not a whole number from %3 to %4").arg(option.name, value(option)).arg(low).arg(high));
    return n;
}

int CommandLine::positiveNumber(const Command::Option &option) const
{
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < 1)
        throw InputError(QStringLiteral("--%1 \"%2\" is not a positive whole number").arg(option.name, value(option)));
    return n;
}

std::vector<int> CommandLine::wheels(const Command::Option &option, const std::vector<int> &fallback) const
{
    if (!isSet(option))
        return fallback;
    try {
        return stats::parseTypedWheels(values(option));
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("--%1: %2").arg(option.name, e.message()));
    }
}

stats::Period CommandLine::period(const Command::Option &from, const Command::Option &until,
                                  const Command::Option &before) const
{
    stats::Period period;
    QString end;
    if (isSet(from))
        period.from = date(from, stats::BareYear::FirstDay);
    if (isSet(until)) {
        period.until = date(until, stats::BareYear::LastDay);
        end = QStringLiteral("--%1 %2").arg(until.name, period.until.toString(Qt::ISODate));
    } else if (isSet(before)) {
        const QDate beforeDay = date(before, stats::BareYear::FirstDay);
        period.until = beforeDay.addDays(-1);
        end = QStringLiteral("--%1 %2").arg(before.name, beforeDay.toString(Qt::ISODate));
    }
    if (period.from.isValid() && period.until.isValid() && period.from > period.until)
        throw InputError(QStringLiteral("--%1 %2 comes after %3").arg(from.name, period.from.toString(Qt::ISODate), end));
    return period;
}

} // namespace quintavio
