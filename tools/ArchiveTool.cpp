#include "tools/ArchiveTool.h"

#include "tools/CommandList.h"
#include "tools/Console.h"

namespace quintavio {

namespace {

constexpr int kSummaryColumn = 16;

} // namespace

QString ArchiveTool::usage()
{
    QString text = QStringLiteral("Usage: quintavio-archive COMMAND [OPTION]... [ARGUMENT]...\n\n")
                   + console::wrapped(QStringLiteral(
                       "Keeps the draw archive that Quintavio reads through the alias \"zentovar\": the ODBC data "
                       "source zentovar when unixODBC defines one (odbc.ini, ODBCINI, ODBCSYSINI), otherwise the SQLite "
                       "file ~/zentovar/zentovar.db, and computes statistics from it."))
                   + QStringLiteral("\nCommands:\n");
    for (const std::unique_ptr<const Command> &command : commandList()) {
        const Command::Declaration &d = command->declaration();
        QString summary = d.summary;
        if (!d.aliases.isEmpty())
            summary += QStringLiteral(" Also: %1.").arg(d.aliases.join(QStringLiteral(", ")));
        const QString synopsis = command->synopsisLines(QStringLiteral("  "));
        QString body = console::wrapped(summary, kSummaryColumn);
        // A short synopsis takes the summary on its line.
        if (synopsis.size() + 1 < kSummaryColumn)
            body.replace(0, synopsis.size() - 1, synopsis.chopped(1));
        else
            body.prepend(synopsis);
        text += body;
    }
    text += QStringLiteral("\nRun \"quintavio-archive COMMAND --help\" for a command's options and arguments.\n"
                           "\n"
                           "Options:\n"
                           "  -h, --help    Show this text.\n"
                           "  -v, --version Print the version.\n"
                           "\n");
    text += console::wrapped(QStringLiteral("Exit status: 0 success, 1 failure, 2 wrong usage; update also 3 to 9 (see "
                                            "\"update --help\")."));
    return text;
}

int ArchiveTool::run(const QStringList &arguments)
{
    const QString word = arguments.value(0);
    if (word == QLatin1String("-h") || word == QLatin1String("--help") || word == QLatin1String("help")) {
        console::write(usage().toUtf8());
        return 0;
    }
    if (const Command *command = findCommand(word))
        return command->execute(arguments.mid(1));
    console::printError(word.isEmpty() ? QStringLiteral("quintavio-archive: a command is needed")
                                       : QStringLiteral("quintavio-archive: unknown command \"%1\"").arg(word));
    console::printError(QStringLiteral("Run \"quintavio-archive --help\" for the usage."));
    return 2;
}

} // namespace quintavio
