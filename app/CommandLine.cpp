#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace quintavio {

namespace {

struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Parser()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Studies the draws of the Italian Lotto: a window on the archive of past draws\n"
            "reached through the alias \"zentovar\" (the ODBC data source of that name, or\n"
            "~/zentovar/zentovar.db), with highlighters, searches, a calculation grid and\n"
            "method notes. quintavio-archive(1) creates, fills and checks the archive."));
    }
};

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

QString CommandLine::version()
{
    return QStringLiteral(QUINTAVIO_VERSION);
}

std::optional<int> CommandLine::answerHelpOrVersion(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Parser p;
    // Qt's own options are not known here yet: only help and version are looked for.
    p.parser.parse(arguments);
    const bool helpAll = arguments.contains(QStringLiteral("--help-all"));
    if (!p.parser.isSet(p.help) && !helpAll && !p.parser.isSet(p.version))
        return std::nullopt;
    // A core application, which needs no display, gives the texts the program's name.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintavio"));
    QCoreApplication::setApplicationVersion(version());
    if (p.parser.isSet(p.version) && !p.parser.isSet(p.help) && !helpAll)
        print(stdout, QStringLiteral("quintavio %1\n").arg(version()));
    else
        print(stdout, p.parser.helpText());
    return 0;
}

std::optional<int> CommandLine::refuseUnknownArguments(const QStringList &arguments)
{
    Parser p;
    QString problem;
    if (!p.parser.parse(arguments))
        problem = p.parser.errorText();
    else if (!p.parser.positionalArguments().isEmpty())
        problem = QStringLiteral("unexpected argument '%1'.").arg(p.parser.positionalArguments().constFirst());
    if (problem.isEmpty())
        return std::nullopt;
    print(stderr, QStringLiteral("quintavio: %1\nRun \"quintavio --help\" for the usage.\n").arg(problem));
    return 2;
}

} // namespace quintavio
