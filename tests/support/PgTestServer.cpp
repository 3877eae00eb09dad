/*
 * Reaches the tests' PostgreSQL server in two ways, both found through environment variables: the
 * ODBC configuration serves the program under test, and psql serves the test itself. psql() runs
 * one piece of SQL in a process that ends with it, and psqlSucceeds() and dropPgArchive() build on
 * it. PsqlSession instead keeps one process alive, so that a transaction can stay open between
 * calls: start() comes first, then sendUntil() as often as needed, then finish().
 */
#include "support/PgTestServer.h"

#include "archive/TableNames.h"
#include "support/ArchiveFixture.h"
#include "support/ToolRun.h"

#include <QFileInfo>
#include <QStringList>

namespace quintavio::test {

namespace {

// Passed as psql's first plain argument, which it takes as a database name or a whole connection
// string.
QString psqlConnection()
{
    return qEnvironmentVariable("QUINTAVIO_PG_PSQL");
}

// Quiet, unaligned, tuples only, stopping at the first error; no user's ~/.psqlrc.
QStringList psqlOptions()
{
    return {psqlConnection(), QStringLiteral("-X"), QStringLiteral("-qAt"), QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1")};
}

} // namespace

bool pgServerAvailable()
{
    return !pgOdbcIni().isEmpty() && !psqlConnection().isEmpty();
}

QString pgOdbcIni()
{
    return qEnvironmentVariable("QUINTAVIO_PG_ODBCINI");
}

QProcessEnvironment pgDataSourceEnvironment()
{
    // Begins empty and ends with just the two variables, without PATH or HOME, so it is meant to
    // be merged into a fuller environment.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ODBCINI"), pgOdbcIni());
    // ODBCINI names a file but ODBCSYSINI a folder, so the folder holding the odbc.ini is given.
    environment.insert(QStringLiteral("ODBCSYSINI"), QFileInfo(pgOdbcIni()).path());
    return environment;
}

void usePgDataSource()
{
    qputenv("ODBCINI", pgOdbcIni().toUtf8());
    qputenv("ODBCSYSINI", QFileInfo(pgOdbcIni()).path().toUtf8());
}

QString psql(const QString &sql, bool *ok)
{
    const Run run = runProgram(QStringLiteral("psql"), psqlOptions() << QStringLiteral("-c") << sql);
    const bool good = run.status == 0;
    if (!good)
        qWarning("psql failed: %s", qPrintable(run.err));
    if (ok)
        *ok = good;
    return run.out.trimmed();
}

bool psqlSucceeds(const QString &sql)
{
    bool ok = false;
    psql(sql, &ok);
    return ok;
}

bool dropPgArchive()
{
    QStringList tables;
    for (const std::string_view table : wheelTables)
        tables << QLatin1String(table);
    tables << QLatin1String(nationalWheelTable);
    return psqlSucceeds(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tables.join(QStringLiteral(", "))));
}

QStringList pgDefaultTablesSql(int draws, const QStringList &create)
{
    QStringList sql;
    for (int k = 1; k <= int(wheelTables.size()); ++k) {
        const QString table = QLatin1String(wheelTables[size_t(k - 1)]);
        // A `create` list shorter than ten, or an empty entry in it, falls back to the plain table
        // for that wheel.
        const QString ddl = k - 1 < create.size() && !create[k - 1].isEmpty()
            ? create[k - 1]
            : QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, "
                             "E4 INTEGER, E5 INTEGER)");
        sql << QStringLiteral("DROP TABLE IF EXISTS %1").arg(table) << ddl.arg(table);
        QStringList rows;
        for (int d = 0; d < draws; ++d) {
            QStringList values;
            for (const QVariant &v : defaultRow(k, d))
                values << v.toString();
            rows << QStringLiteral("(%1)").arg(values.join(QLatin1Char(',')));
        }
        // All rows go into one INSERT, so `draws` must be at least 1: VALUES needs a row. Wheel
        // 1's first is (2000,1,25,42,59,76,3).
        sql << QStringLiteral("INSERT INTO %1 (ANNO, CONCORSO, E1, E2, E3, E4, E5) VALUES %2")
                   .arg(table, rows.join(QLatin1Char(',')));
    }
    return sql;
}

PsqlSession::~PsqlSession()
{
    // A test that stops early may leave psql running; killing it drops the connection, and the
    // server rolls back the open transaction and frees its locks.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool PsqlSession::start()
{
    m_process.start(QStringLiteral("psql"), psqlOptions());
    return m_process.waitForStarted();
}

QByteArray PsqlSession::sendUntil(const QByteArray &statements, const QByteArray &marker)
{
    m_process.write(statements);
    QByteArray said;
    // The marker is sought in all the output so far, so one split between two reads is still
    // found. The 30 s start afresh at each wait for output.
    while (!said.contains(marker) && m_process.waitForReadyRead(30000))
        said += m_process.readAllStandardOutput();
    return said;
}

bool PsqlSession::finish(const QByteArray &statements)
{
    m_process.write(statements);
    // End of input is what makes psql exit. The result says that it ended, not that its statements
    // succeeded.
    m_process.closeWriteChannel();
    return m_process.waitForFinished(30000);
}

} // namespace quintavio::test
