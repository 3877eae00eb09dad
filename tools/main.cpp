#include "tools/ArchiveTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintavio-archive"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINTAVIO_VERSION));
    // Every failure is told in the tool's own words, with what became of the archive; the
    // warnings that Qt's database drivers print beside it ("QODBCResult::exec: Unable to
    // execute statement") only repeat the driver's text. QT_LOGGING_RULES still brings
    // them back for whoever wants to see them.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    // -v, --version before the command; the command and its file are positional, and
    // everything after them belongs to the command.
    QCommandLineParser version;
    version.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption versionOption = version.addVersionOption();
    if (version.parse(QCoreApplication::arguments()) && version.isSet(versionOption))
        version.showVersion();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return quintavio::ArchiveTool::run(arguments);
}
