// The two programs as a shell user runs them: --help and --version print and end at
// once, without a display, and an unknown option is refused with the usage hint.

#include "support/ToolRun.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quintavio;
using test::Run;

namespace {

// Runs a program with no display at all and an empty home folder: what it prints must
// not need a window, and nothing may wait for one.
Run run(const QString &program, const QStringList &arguments, const QString &home, const QString &platform = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return test::runProgram(program, arguments, env, 30000);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString window = QStringLiteral(QUINTAVIO_PROGRAM);
        const QString tool = QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);
        const QString version = QStringLiteral(QUINTAVIO_VERSION);
        QTest::newRow("quintavio --version") << window << QStringList{"--version"} << "quintavio " + version + "\n";
        QTest::newRow("quintavio -v") << window << QStringList{"-v"} << "quintavio " + version + "\n";
        QTest::newRow("quintavio --help") << window << QStringList{"--help"} << "Usage: ";
        QTest::newRow("quintavio -h") << window << QStringList{"-h"} << "Usage: ";
        QTest::newRow("quintavio-archive --version") << tool << QStringList{"--version"} << "quintavio-archive " + version + "\n";
        QTest::newRow("quintavio-archive -v") << tool << QStringList{"-v"} << "quintavio-archive " + version + "\n";
    }

    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const Run r = run(program, arguments, m_home.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QVERIFY2(r.out.startsWith(expected), qPrintable(r.out));
        if (expected.startsWith(QLatin1String("Usage")))
            QVERIFY2(r.out.contains("--version") && r.out.contains("zentovar"), qPrintable(r.out));
    }

    // An option or argument the window does not know ends the program with status 2
    // before the archive is opened or a window shown, while Qt's own options pass; an
    // option after the archive tool's command belongs to the command.
    void unknownArgumentsRefused()
    {
        for (const QStringList &arguments : {QStringList{"--bogus"}, QStringList{"-style", "fusion", "notes.qvp"}}) {
            const Run refused = run(QStringLiteral(QUINTAVIO_PROGRAM), arguments, m_home.path(), "offscreen");
            QCOMPARE(refused.status, 2);
            QVERIFY2(refused.err.startsWith("quintavio: ") && refused.err.contains("quintavio --help")
                         && !refused.err.contains("-style"),
                     qPrintable(refused.err));
            QCOMPARE(refused.out, QString());
        }
        const Run afterCommand = run(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {"locate", "--version"}, m_home.path());
        QCOMPARE(afterCommand.status, 2);
        QVERIFY2(afterCommand.err.contains("quintavio-archive locate: Unknown option 'version'")
                     && afterCommand.err.contains("quintavio-archive locate --help"),
                 qPrintable(afterCommand.err));
    }

    // --help after every command the tool lists, and after each Italian alias: exit 0,
    // nothing on the standard error, and one shape: the usage naming the command, the
    // options with --help among them. Wrong options beside --help do not matter.
    void helpAfterEveryCommand()
    {
        const QString tool = QStringLiteral(QUINTAVIO_ARCHIVE_TOOL);
        const Run usage = run(tool, {"--help"}, m_home.path());
        QCOMPARE(usage.status, 0);
        const QString commands = usage.out.section(QStringLiteral("\nCommands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        static const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+)\\b"), QRegularExpression::MultilineOption);
        static const QRegularExpression aliases(QStringLiteral("Also: ([a-z, ]+)\\."));
        QStringList names;
        for (auto it = commandLine.globalMatch(commands); it.hasNext();)
            names << it.next().captured(1);
        QVERIFY2(names.size() >= 7 && names.contains("update") && names.contains("delays"), qPrintable(commands));
        QStringList called = names;
        for (auto it = aliases.globalMatch(QString(commands).replace(QStringLiteral("\n"), QStringLiteral(" ")).simplified()); it.hasNext();)
            called << it.next().captured(1).split(QStringLiteral(", "));
        QVERIFY2(called.contains("ritardi") && called.contains("aggiorna"), qPrintable(called.join(' ')));
        for (const QString &name : called) {
            for (const QStringList &arguments : {QStringList{name, "--help"}, QStringList{name, "--bogus", "-h", "x"}}) {
                const Run help = run(tool, arguments, m_home.path());
                QVERIFY2(help.status == 0 && help.err.isEmpty(), qPrintable(arguments.join(' ') + ": " + help.err));
                const QString own = names.contains(name) ? name : QString();
                QVERIFY2(help.out.startsWith("Usage: quintavio-archive " + own)
                             && help.out.contains("\nOptions:\n") && help.out.contains("  -h, --help ")
                             && (own.isEmpty() ? help.out.contains("   or: quintavio-archive " + name + " ") : true),
                         qPrintable(help.out));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
