#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QCommandLineParser;

namespace quintavio {

class CommandLine;

// One command of quintavio-archive, declared once: its name and Italian aliases, what it
// does, its options and arguments. From the declaration one parser reads the arguments
// and builds the usage and --help, alike for every command. A new command is a subclass
// that passes its Declaration and implements run(), listed in CommandList.cpp.
//
// How a command declares and reads its options (DelaysCommand.cpp shows them all): each
// option is one object, in a namespace `option` at the top of the command's .cpp; the
// declaration lists those objects and run() reads the arguments by the same objects, so
// that an option's name is written once and a misspelt option does not compile.
//
//     namespace {
//     namespace option {
//     const Command::Option wheel = Command::wheelOption(QStringLiteral("each of the ten"));
//     const Command::Option &top = Command::topRowsOption();
//     const Command::Option sort{.name = QStringLiteral("sort"), .valueName = QStringLiteral("ORDER"),
//                                .description = QStringLiteral("The order of the rows ...")};
//     const Command::Option csv = Command::csvOption(QStringLiteral("wheel,combination,..."));
//     } // namespace option
//     } // namespace
//
//     SomeCommand::SomeCommand()
//         : Command({.name = ..., .options = QList<Option>{option::wheel} + periodOptions()
//                                            + QList<Option>{option::top, option::sort, option::csv}, ...})
//
//     int SomeCommand::run(const CommandLine &line) const
//     {
//         const std::vector<int> wheels = line.wheels(option::wheel, {0});
//         const stats::Period period = line.period(); // --from, --until, --before
//         if (line.isSet(option::sort)) ... line.value(option::sort) ...
//     }
//
// Reading an option that the command does not declare is a fault of the program: the
// command stops with status 1 naming the option.
class Command
{
public:
    struct Option
    {
        QString name{};          // the long name without its dashes: "wheel"
        QString valueName{};     // "WHEEL"; empty for a switch
        QString description{};
        bool repeatable = false;
        // Options of one group exclude each other: "--until DATE | --before DATE".
        QString group{};
        // One option of the group (or this option, alone) must be given.
        bool required = false;
    };

    struct Argument
    {
        QString name{};          // "FILE", "COMBINATION"
        QString description{};
        bool optional = false;
        bool repeatable = false;
    };

    struct Declaration
    {
        QString name{};          // "delays"
        QStringList aliases{};   // the Italian names: "ritardi"
        QString summary{};       // one paragraph in the tool's list of commands
        QString description{};   // the paragraphs of --help below the usage
        QList<Option> options{};
        QList<Argument> arguments{};
        QString notes{};         // conventions, after the options and arguments
    };

    explicit Command(Declaration declaration);
    virtual ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    const Declaration &declaration() const { return m_declaration; }
    const QString &name() const { return m_declaration.name; }
    // Whether the word typed names this command: its name or one of its aliases.
    bool isCalled(QStringView word) const;
    // "delays [--wheel WHEEL]... [--from DATE] ... [COMBINATION]..."
    QString synopsis() const;
    // The synopsis after `start`, wrapped at 79 columns, its continuation lines under the
    // first item after the name.
    QString synopsisLines(const QString &start) const;
    // The whole --help text.
    QString help() const;

    // Reads the arguments that follow the command's name and runs it. Returns the exit
    // status: 0 done (--help included), 1 failure, 2 wrong usage, or what run() returns.
    // Messages go to the standard error, named after the command.
    int execute(const QStringList &arguments) const;

    // Options that the statistics commands declare alike. The wheel's default and the
    // CSV's columns differ from command to command: each keeps its own object made here.
    static Option wheelOption(const QString &fallback);
    static Option csvOption(const QString &header);
    // --from, --until and --before, the period that CommandLine::period() reads.
    static QList<Option> periodOptions();
    static const Option &fromOption();
    static const Option &untilOption();
    static const Option &beforeOption();
    // --ambi, --top N (the rows of each wheel) and the optional COMBINATION... of the
    // commands that list numbers or ambi by wheel.
    static const Option &ambiOption();
    static const Option &topRowsOption();
    static Argument combinationsArgument();

protected:
    // Runs the command on arguments already checked against the declaration. Throws
    // InputError for input it refuses (status 2), Error for a failure (status 1).
    virtual int run(const CommandLine &line) const = 0;

private:
    void checkDeclared(const QCommandLineParser &parser) const;

    Declaration m_declaration;
};

} // namespace quintavio
