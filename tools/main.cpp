#include "tools/ArchiveTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintavio-archive"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINTAVIO_VERSION));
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
