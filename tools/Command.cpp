#include "tools/Command.h"

#include "common/InputError.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace quintavio {

namespace {

const QString kTool = QStringLiteral("quintavio-archive");

QString optionText(const Command::Option &option)
{
    return option.valueName.isEmpty() ? QStringLiteral("--") + option.name
                                      : QStringLiteral("--%1 %2").arg(option.name, option.valueName);
}

// The options of a group, in the order declared: "--until DATE | --before DATE".
QString groupText(const QList<Command::Option> &options, const QString &group)
{
    QStringList texts;
    for (const Command::Option &option : options) {
        if (option.group == group)
            texts << optionText(option);
    }
    return texts.join(QStringLiteral(" | "));
}

QStringList argumentItems(const Command::Declaration &d)
{
    QStringList items;
    for (const Command::Argument &argument : d.arguments) {
        const QString text = argument.optional ? QLatin1Char('[') + argument.name + QLatin1Char(']') : argument.name;
        items << (argument.repeatable ? text + QStringLiteral("...") : text);
    }
    return items;
}

// The synopsis's items: the name, the options (each group once), then the arguments.
QStringList synopsisItems(const Command::Declaration &d)
{
    QStringList items{d.name};
    QStringList groupsShown;
    for (const Command::Option &option : d.options) {
        QString text = optionText(option);
        if (!option.group.isEmpty()) {
            if (groupsShown.contains(option.group))
                continue;
            groupsShown << option.group;
            text = groupText(d.options, option.group);
        }
        const bool grouped = text.contains(QLatin1Char('|'));
        if (!option.required)
            text = QLatin1Char('[') + text + QLatin1Char(']');
        else if (grouped)
            text = QLatin1Char('(') + text + QLatin1Char(')');
        items << (option.repeatable ? text + QStringLiteral("...") : text);
    }
    return items + argumentItems(d);
}

// A table of names and their descriptions, the descriptions in one column.
QString table(const QList<QPair<QString, QString>> &rows)
{
    constexpr int widest = 18;
    qsizetype column = 0;
    for (const auto &row : rows)
        column = std::max(column, std::min<qsizetype>(row.first.size(), widest));
    column += 4;
    QString text;
    for (const auto &row : rows) {
        QString body = console::wrapped(row.second, int(column));
        const QString head = QStringLiteral("  ") + row.first;
        if (head.size() + 2 <= column)
            body.replace(0, head.size(), head);
        else
            body.prepend(head + QLatin1Char('\n'));
        text += body;
    }
    return text;
}

int refuse(const QString &command, const QString &message)
{
    console::printError(QStringLiteral("%1 %2: %3").arg(kTool, command, message));
    console::printError(QStringLiteral("Run \"%1 %2 --help\" for the usage.").arg(kTool, command));
    return 2;
}

} // namespace

Command::Command(Declaration declaration)
    : m_declaration(std::move(declaration))
{
}

Command::~Command() = default;

bool Command::isCalled(QStringView word) const
{
    return word == m_declaration.name || m_declaration.aliases.contains(word);
}

QString Command::synopsis() const
{
    return synopsisItems(m_declaration).join(QLatin1Char(' '));
}

QString Command::synopsisLines(const QString &start) const
{
    const QString hanging(start.size() + name().size() + 1, QLatin1Char(' '));
    QString text = start;
    qsizetype lineStart = 0;
    bool first = true;
    for (const QString &item : synopsisItems(m_declaration)) {
        if (!first && text.size() - lineStart + 1 + item.size() > 79) {
            text += QLatin1Char('\n');
            lineStart = text.size();
            text += hanging;
        } else if (!first) {
            text += QLatin1Char(' ');
        }
        text += item;
        first = false;
    }
    return text + QLatin1Char('\n');
}

QString Command::help() const
{
    const Declaration &d = m_declaration;
    QString text = synopsisLines(QStringLiteral("Usage: %1 ").arg(kTool));
    for (const QString &alias : d.aliases)
        text += QStringLiteral("   or: %1 %2 ...\n").arg(kTool, alias);
    text += QLatin1Char('\n') + console::wrapped(d.description);

    QList<QPair<QString, QString>> options;
    for (const Option &option : d.options)
        options.append({optionText(option), option.description});
    options.append({QStringLiteral("-h, --help"), QStringLiteral("Show this text.")});
    text += QStringLiteral("\nOptions:\n") + table(options);
    if (!d.arguments.isEmpty()) {
        QList<QPair<QString, QString>> arguments;
        for (const Argument &argument : d.arguments)
            arguments.append({argument.name, argument.description});
        text += QStringLiteral("\nArguments:\n") + table(arguments);
    }
    if (!d.notes.isEmpty())
        text += QLatin1Char('\n') + console::wrapped(d.notes);
    return text;
}

void Command::checkDeclared(const QCommandLineParser &parser) const
{
    const Declaration &d = m_declaration;
    QStringList groupsChecked;
    for (const Option &option : d.options) {
        if (!option.repeatable && parser.values(option.name).size() > 1)
            throw InputError(QStringLiteral("--%1 is given more than once").arg(option.name));
        const QString group = option.group.isEmpty() ? option.name : option.group;
        if (groupsChecked.contains(group))
            continue;
        groupsChecked << group;
        QStringList given;
        for (const Option &member : d.options) {
            if ((member.group.isEmpty() ? member.name : member.group) == group && parser.isSet(member.name))
                given << QStringLiteral("--") + member.name;
        }
        if (given.size() > 1)
            throw InputError(QStringLiteral("%1 exclude each other").arg(given.join(QStringLiteral(" and "))));
        if (given.isEmpty() && option.required) {
            QString wanted = option.group.isEmpty() ? optionText(option) : groupText(d.options, group);
            throw InputError(QStringLiteral("%1 is needed").arg(wanted.replace(QStringLiteral(" | "), QStringLiteral(" or "))));
        }
    }

    qsizetype least = 0;
    bool unbounded = false;
    for (const Argument &argument : d.arguments) {
        least += argument.optional ? 0 : 1;
        unbounded = unbounded || argument.repeatable;
    }
    const qsizetype given = parser.positionalArguments().size();
    const qsizetype most = unbounded ? given : d.arguments.size();
    if (given >= least && given <= most)
        return;
    if (d.arguments.isEmpty())
        throw InputError(QStringLiteral("%1 takes no arguments").arg(d.name));
    QStringList names;
    for (const Argument &argument : d.arguments)
        names << argument.name;
    if (given < least && unbounded)
        throw InputError(QStringLiteral("%1 needs %2").arg(d.name, argumentItems(d).join(QLatin1Char(' '))));
    if (least == most)
        throw InputError(QStringLiteral("%1 takes exactly %2 %3")
                             .arg(d.name, least == 1 ? QStringLiteral("one") : QString::number(least), names.join(QLatin1Char(' '))));
    throw InputError(QStringLiteral("%1 takes %2").arg(d.name, argumentItems(d).join(QLatin1Char(' '))));
}

int Command::execute(const QStringList &arguments) const
{
    QCommandLineParser parser;
    for (const Option &option : m_declaration.options)
        parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(helpOption);
    const bool parsed = parser.parse(QStringList{name()} + arguments);
    if (parser.isSet(helpOption)) {
        console::write(help().toUtf8());
        return 0;
    }
    if (!parsed)
        return refuse(name(), parser.errorText());
    try {
        checkDeclared(parser);
        return run(CommandLine(parser, m_declaration));
    } catch (const InputError &e) {
        return refuse(name(), e.message());
    } catch (const std::exception &e) {
        console::printError(QStringLiteral("%1 %2: %3").arg(kTool, name(), QString::fromUtf8(e.what())));
        return 1;
    }
}

Command::Option Command::wheelOption(const QString &fallback)
{
    return {.name = QStringLiteral("wheel"),
            .valueName = QStringLiteral("WHEEL"),
            .description = QStringLiteral("BA CA FI GE MI NA PA RM TO VE or the wheel's name (Bari ... Venezia), in "
                                          "any case; RN or Nazionale (the national wheel); TT or Tutte (the ten "
                                          "together, a draw counted once). Repeated or a comma list (NA,RM). "
                                          "Default: %1.")
                               .arg(fallback),
            .repeatable = true};
}

const Command::Option &Command::ambiOption()
{
    static const Option ambi{.name = QStringLiteral("ambi"),
                             .description = QStringLiteral("All 4005 ambi instead of all 90 numbers.")};
    return ambi;
}

const Command::Option &Command::topRowsOption()
{
    static const Option top{.name = QStringLiteral("top"),
                            .valueName = QStringLiteral("N"),
                            .description = QStringLiteral("Only the first N rows of each wheel.")};
    return top;
}

Command::Argument Command::combinationsArgument()
{
    return {.name = QStringLiteral("COMBINATION"),
            .description = QStringLiteral("A number (53), an ambo (25-90), a terno (1-2-3) ... up to five numbers."),
            .optional = true,
            .repeatable = true};
}

const Command::Option &Command::fromOption()
{
    static const Option from{.name = QStringLiteral("from"),
                             .valueName = QStringLiteral("DATE"),
                             .description = QStringLiteral("First day of the period: DD/MM/YYYY, YYYY-MM-DD or "
                                                           "YYYY/MM/DD, or a year (its 1 January). Default: the first "
                                                           "draw held.")};
    return from;
}

const Command::Option &Command::untilOption()
{
    static const Option until{.name = QStringLiteral("until"),
                              .valueName = QStringLiteral("DATE"),
                              .description = QStringLiteral("The state after the last draw on or before DATE (a year: "
                                                            "its 31 December). Default: the last draw held."),
                              .group = QStringLiteral("end")};
    return until;
}

const Command::Option &Command::beforeOption()
{
    static const Option before{.name = QStringLiteral("before"),
                               .valueName = QStringLiteral("DATE"),
                               .description = QStringLiteral("The state before the draw of DATE: every draw dated "
                                                             "before it (a year: before its 1 January)."),
                               .group = QStringLiteral("end")};
    return before;
}

QList<Command::Option> Command::periodOptions()
{
    return {fromOption(), untilOption(), beforeOption()};
}

Command::Option Command::csvOption(const QString &header)
{
    return {.name = QStringLiteral("csv"), .description = QStringLiteral("Comma-separated lines for scripts: ") + header};
}

} // namespace quintavio
