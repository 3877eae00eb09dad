#pragma once

#include "stats/History.h"
#include "tools/Command.h"
#include "stats/TypedInput.h"

#include <QDate>
#include <QStringList>

#include <vector>

class QCommandLineParser;

namespace quintavio {

// A command's arguments, read by its declaration: the options' values and the positional
// arguments, and their typed readings. An option is read by the object its command
// declared (see Command.h); reading one the command does not declare throws Error.
// Each typed reading throws InputError whose message names the option.
class CommandLine
{
public:
    CommandLine(const QCommandLineParser &parser, const Command::Declaration &declaration);

    bool isSet(const Command::Option &option) const;
    QString value(const Command::Option &option) const;
    QStringList values(const Command::Option &option) const;
    // The positional arguments, in order.
    QStringList arguments() const;

    QDate date(const Command::Option &option, stats::BareYear bareYear = stats::BareYear::Refused) const;
    // A whole number from `low` to `high`.
    int number(const Command::Option &option, int low, int high) const;
    // A whole number from 1 up.
    int positiveNumber(const Command::Option &option) const;
    // The wheels of every --OPTION given (each a wheel or a comma list), each once in the
    // order given; `fallback` when the option is not given.
    std::vector<int> wheels(const Command::Option &option, const std::vector<int> &fallback) const;
    // --from, and --until or --before, as a period of draws (both days included); a side
    // not given stays open. Refuses a period that ends before it begins. A command that
    // words the three options its own way passes its objects.
    stats::Period period(const Command::Option &from = Command::fromOption(),
                         const Command::Option &until = Command::untilOption(),
                         const Command::Option &before = Command::beforeOption()) const;

private:
    // The option's name, once it is known to be declared.
    const QString &declared(const Command::Option &option) const;

    const QCommandLineParser &m_parser;
    const Command::Declaration &m_declaration;
};

} // namespace quintavio
