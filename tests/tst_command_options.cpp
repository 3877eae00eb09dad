// A command's options as objects: the object that the declaration lists is the one run()
// reads by, and reading one the command does not declare is a fault, not a silent "unset".

#include "common/InputError.h"
#include "tools/Command.h"
#include "tools/CommandLine.h"

#include <QTest>

using namespace quintavio;

namespace {

const Command::Option kDays{.name = QStringLiteral("days"), .valueName = QStringLiteral("N"),
                            .description = QStringLiteral("How many days.")};
const Command::Option kLoud{.name = QStringLiteral("loud"), .description = QStringLiteral("Speak up.")};
// Never declared by the command below.
const Command::Option kStray{.name = QStringLiteral("stray"), .description = QStringLiteral("Not declared.")};

// Returns what it read as its exit status: --days N plus 100 with --loud; reads --stray
// when asked to by its argument.
class SampleCommand : public Command
{
public:
    SampleCommand()
        : Command({.name = QStringLiteral("sample"),
                   .summary = QStringLiteral("A sample."),
                   .description = QStringLiteral("A sample."),
                   .options = QList<Option>{kDays, kLoud} + periodOptions(),
                   .arguments = {{.name = QStringLiteral("WHAT"), .description = QStringLiteral("What to read."), .optional = true}}})
    {
    }

protected:
    int run(const CommandLine &line) const override
    {
        if (line.arguments().value(0) == QLatin1String("stray"))
            return line.isSet(kStray) ? 50 : 51;
        if (line.arguments().value(0) == QLatin1String("period"))
            return line.period().from.year() - 2000;
        return (line.isSet(kDays) ? line.number(kDays, 1, 30) : 0) + (line.isSet(kLoud) ? 100 : 0);
    }
};

} // namespace

class TestCommandOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readByTheDeclaredObject_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QStringList{} << 0;
        QTest::newRow("value") << QStringList{"--days", "7"} << 7;
        QTest::newRow("value and switch") << QStringList{"--loud", "--days", "3"} << 103;
        QTest::newRow("typed reading refuses") << QStringList{"--days", "31"} << 2;
        QTest::newRow("shared period options") << QStringList{"--from", "2017", "period"} << 17;
        QTest::newRow("an undeclared option read") << QStringList{"stray"} << 1;
        QTest::newRow("an undeclared option typed") << QStringList{"--stray"} << 2;
    }
    void readByTheDeclaredObject()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QCOMPARE(SampleCommand().execute(arguments), status);
    }

    void declarationDrivesTheUsage()
    {
        const SampleCommand command;
        QCOMPARE(command.synopsis(), QStringLiteral("sample [--days N] [--loud] [--from DATE] [--until DATE | --before DATE] [WHAT]"));
        QVERIFY(command.help().contains(QStringLiteral("--days N")));
    }
};

QTEST_GUILESS_MAIN(TestCommandOptions)
#include "tst_command_options.moc"
