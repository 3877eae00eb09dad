// Where the alias leads, as unixODBC and the account see it: quintavio-archive knows a
// data source exactly when the driver manager can find it (isql shows what that finds),
// and without HOME the archive is looked for in the account's own home folder, never at
// the root of the file system.

#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace quintavio;
using test::Run;

namespace {

// A data source whose driver does not exist: the driver manager finds the source and
// fails only when it loads the driver.
const QByteArray kDeadSource = "Driver = /nonexistent/libquintavio-test-driver.so\nDatabase = zentovar\n";

QString accountHome()
{
    const passwd *account = getpwuid(getuid());
    return account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
}

} // namespace

class TestAlias : public QObject
{
    Q_OBJECT

    QString m_isql;

    // Whether unixODBC's driver manager finds the data source zentovar.
    bool driverManagerFinds(const QProcessEnvironment &env)
    {
        const Run isql = test::runProgram(m_isql, {"-v", "zentovar"}, env, 30000);
        return !isql.all().contains(QLatin1String("Data source name not found"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_isql = QStandardPaths::findExecutable(QStringLiteral("isql"));
    }

    // odbc.ini as people write it: a comment after the header, another letter case, the
    // user file or the system one. `locate` and `import` follow the data source.
    void dataSourceHeaders_data()
    {
        QTest::addColumn<QByteArray>("userIni");
        QTest::addColumn<QByteArray>("systemIni");
        QTest::addColumn<bool>("known");
        QTest::newRow("plain header") << "[zentovar]\n" + kDeadSource << QByteArray() << true;
        QTest::newRow("comment after the header") << "[zentovar] ; the archive\n" + kDeadSource << QByteArray() << true;
        QTest::newRow("other letter case") << "[Zentovar]\n" + kDeadSource << QByteArray() << true;
        QTest::newRow("system file") << QByteArray() << "[zentovar]\n" + kDeadSource << true;
        QTest::newRow("another source only") << "[zentovar2]\n" + kDeadSource << "[other]\n" + kDeadSource << false;
        QTest::newRow("name in a comment only") << "; [zentovar]\n[other]\n" + kDeadSource << QByteArray() << false;
    }

    void dataSourceHeaders()
    {
        QFETCH(QByteArray, userIni);
        QFETCH(QByteArray, systemIni);
        QFETCH(bool, known);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("etc")));
        QVERIFY(test::writeFile(home.filePath(QStringLiteral("user.ini")), userIni));
        QVERIFY(test::writeFile(home.filePath(QStringLiteral("etc/odbc.ini")), systemIni));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral("user.ini")));
        env.insert(QStringLiteral("ODBCSYSINI"), home.filePath(QStringLiteral("etc")));
        if (!m_isql.isEmpty())
            QCOMPARE(driverManagerFinds(env), known);

        const Run locate = test::runTool({"locate"}, env, 30000);
        QCOMPARE(locate.status, known ? 0 : 1);
        QCOMPARE(locate.out.startsWith(QLatin1String("ODBC data source zentovar")), known);

        // An import goes to the data source, and creates no file in the home folder.
        QVERIFY(test::writeFile(home.filePath(QStringLiteral("draws.txt")), "2024/01/02\tBA\t1\t2\t3\t4\t5\n"));
        const Run import = test::runTool({"import", home.filePath(QStringLiteral("draws.txt"))}, env, 30000);
        QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral("zentovar/zentovar.db"))), !known);
        if (known)
            QVERIFY2(import.status == 1 && import.all().contains(QLatin1String("ODBC data source zentovar")), qPrintable(import.all()));
    }

    // HOME that is not the account's home (sudo without -H, containers) holds an
    // odbc.ini that unixODBC does not read when ODBCINI is not set: the tool agrees with
    // the driver manager, whatever the account's own file holds.
    void homeThatIsNotTheAccounts()
    {
        if (m_isql.isEmpty())
            QSKIP("isql is not installed (unixodbc, scripts/deps.sh test)");
        QTemporaryDir home;
        QVERIFY(test::writeFile(home.filePath(QStringLiteral(".odbc.ini")), "[zentovar]\n" + kDeadSource));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("ODBCINI"));
        env.insert(QStringLiteral("ODBCSYSINI"), home.path());
        const Run locate = test::runTool({"locate"}, env, 30000);
        QCOMPARE(locate.out.startsWith(QLatin1String("ODBC data source zentovar")), driverManagerFinds(env));
    }

    // Without HOME, or with it empty, the archive is the one in the account's home
    // folder, as a login would set HOME.
    void noHome()
    {
        const QString account = accountHome();
        if (account.size() < 2)
            QSKIP("this account has no home folder in the password database");
        QTemporaryDir odbc;
        QVERIFY(test::writeFile(odbc.filePath(QStringLiteral("odbc.ini")), QByteArray()));
        for (const bool empty : {false, true}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ODBCINI"), odbc.filePath(QStringLiteral("odbc.ini")));
            env.insert(QStringLiteral("ODBCSYSINI"), odbc.path());
            if (empty)
                env.insert(QStringLiteral("HOME"), QString());
            else
                env.remove(QStringLiteral("HOME"));
            const Run locate = test::runTool({"locate"}, env, 30000);
            const QString archive = QDir(account).filePath(QStringLiteral("zentovar/zentovar.db"));
            QVERIFY2(locate.all().contains(archive), qPrintable(locate.all()));
            QVERIFY2(!locate.all().contains(QLatin1String(" /zentovar/")), qPrintable(locate.all()));
        }
    }
};

QTEST_GUILESS_MAIN(TestAlias)
#include "tst_alias.moc"
