// Where the alias leads, as unixODBC and the account see it: quintavio-archive knows a
// data source exactly when the driver manager can find it (isql shows what that finds),
// and without HOME the archive is looked for in the account's own home folder, never at
// the root of the file system.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

struct Run
{
    int status = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAll());
    return result;
}

void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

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
        const Run isql = run(m_isql, {"-v", "zentovar"}, env);
        return !isql.out.contains(QLatin1String("Data source name not found"));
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
        write(home.filePath(QStringLiteral("user.ini")), userIni);
        write(home.filePath(QStringLiteral("etc/odbc.ini")), systemIni);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral("user.ini")));
        env.insert(QStringLiteral("ODBCSYSINI"), home.filePath(QStringLiteral("etc")));
        if (!m_isql.isEmpty())
            QCOMPARE(driverManagerFinds(env), known);

        const Run locate = run(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {"locate"}, env);
        QCOMPARE(locate.status, known ? 0 : 1);
        QCOMPARE(locate.out.startsWith(QLatin1String("ODBC data source zentovar")), known);

        // An import goes to the data source, and creates no file in the home folder.
        write(home.filePath(QStringLiteral("draws.txt")), "2024/01/02\tBA\t1\t2\t3\t4\t5\n");
        const Run import = run(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {"import", home.filePath(QStringLiteral("draws.txt"))}, env);
        QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral("zentovar/zentovar.db"))), !known);
        if (known)
            QVERIFY2(import.status == 1 && import.out.contains(QLatin1String("ODBC data source zentovar")), qPrintable(import.out));
    }

    // HOME that is not the account's home (sudo without -H, containers) holds an
    // odbc.ini that unixODBC does not read when ODBCINI is not set: the tool agrees with
    // the driver manager, whatever the account's own file holds.
    void homeThatIsNotTheAccounts()
    {
        if (m_isql.isEmpty())
            QSKIP("isql is not installed (unixodbc, scripts/deps.sh test)");
        QTemporaryDir home;
        write(home.filePath(QStringLiteral(".odbc.ini")), "[zentovar]\n" + kDeadSource);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("ODBCINI"));
        env.insert(QStringLiteral("ODBCSYSINI"), home.path());
        const Run locate = run(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {"locate"}, env);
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
        write(odbc.filePath(QStringLiteral("odbc.ini")), QByteArray());
        for (const bool empty : {false, true}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ODBCINI"), odbc.filePath(QStringLiteral("odbc.ini")));
            env.insert(QStringLiteral("ODBCSYSINI"), odbc.path());
            if (empty)
                env.insert(QStringLiteral("HOME"), QString());
            else
                env.remove(QStringLiteral("HOME"));
            const Run locate = run(QStringLiteral(QUINTAVIO_ARCHIVE_TOOL), {"locate"}, env);
            const QString archive = QDir(account).filePath(QStringLiteral("zentovar/zentovar.db"));
            QVERIFY2(locate.out.contains(archive), qPrintable(locate.out));
            QVERIFY2(!locate.out.contains(QLatin1String(" /zentovar/")), qPrintable(locate.out));
        }
    }
};

QTEST_GUILESS_MAIN(TestAlias)
#include "tst_alias.moc"
