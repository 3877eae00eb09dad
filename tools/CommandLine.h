#pragma once

#include "stats/History.h"
#include "stats/TypedInput.h"

#include <QDate>
#include <QStringList>

#include <vector>

class QCommandLineParser;

namespace quintavio {

// A command's arguments, read by its declaration: the options' values and the positional
// arguments, and their typed readings. Each typed reading throws InputError whose message
// names the option.
class CommandLine
{
public:
    explicit CommandLine(const QCommandLineParser &parser);

    bool isSet(const QString &option) const;
    QString value(const QString &option) const;
    QStringList values(const QString &option) const;
    // The positional arguments, in order.
    QStringList arguments() const;

    QDate date(const QString &option, stats::BareYear bareYear = stats::BareYear::Refused) const;
    // A whole number from `low` to `high`.
    int number(const QString &option, int low, int high) const;
    // A whole number from 1 up.
    int positiveNumber(const QString &option) const;
    // The wheels of every --OPTION given (each a wheel or a comma list), each once in the
    // order given; `fallback` when the option is not given.
    std::vector<int> wheels(const QString &option, const std::vector<int> &fallback) const;
    // --from, and --until or --before, as a period of draws (both days included); a side
    // not given stays open. Refuses a period that ends before it begins.
    stats::Period period() const;

private:
    const QCommandLineParser &m_parser;
};

} // namespace quintavio
