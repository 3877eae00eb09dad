#pragma once

// Test support: the throw-away PostgreSQL server that the test script starts
// (scripts/services/postgres.sh) behind the ODBC data source zentovar, and psql to write
// and read its tables beside the program.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quintavio::test {

// Why a test skips when the test script started no server.
inline constexpr char noPgServerReason[] =
    "no PostgreSQL server for the tests (QUINTAVIO_PG_ODBCINI unset; scripts/test.sh starts one)";

// True when the test script started the server: it named the data source's odbc.ini
// (QUINTAVIO_PG_ODBCINI) and psql's connection (QUINTAVIO_PG_PSQL).
bool pgServerAvailable();

// The odbc.ini that defines the data source zentovar on the server.
QString pgOdbcIni();

// unixODBC's configuration pointed at the server's data source: the two variables, to add
// to the environment of a program the test runs.
QProcessEnvironment pgDataSourceEnvironment();
// The same, set in this process's own environment (for the window, which finds the alias
// here).
void usePgDataSource();

// Runs SQL on the server with psql, which stops at the first error. Returns what psql
// printed in unaligned form, rows on lines and fields separated by '|', without the last
// line's end. A failure is recorded in `ok` and warned with psql's own complaint (which
// names no connection detail).
QString psql(const QString &sql, bool *ok = nullptr);
// Runs the statements with psql; true when all of them succeeded.
bool psqlSucceeds(const QString &sql);
// Drops the ten wheels' tables and the national wheel's from the server, those that are
// there: no archive is left behind the data source.
bool dropPgArchive();

// The statements that write the default fixture's ten tables on the server, each dropped
// first and then filled with `draws` rows of defaultRow(); `create[k-1]`, when given, is
// the CREATE of wheel k (with %1 for its name) in place of the plain one. The table names
// are written without quotes, as the program's queries write them, so the server folds
// them to lower case.
QStringList pgDefaultTablesSql(int draws, const QStringList &create = {});

// A psql session kept open on the server while the test goes on, reading statements as
// they are sent: another program's transaction, holding locks that the program under test
// must meet.
class PsqlSession
{
public:
    ~PsqlSession();
    bool start();
    // Sends the statements and waits (up to 30 s) until psql has printed `marker`; returns
    // all it printed by then (without the marker when it never came).
    QByteArray sendUntil(const QByteArray &statements, const QByteArray &marker);
    // Sends the last statements, ends psql's input and tells whether it ended within 30 s.
    bool finish(const QByteArray &statements);

private:
    QProcess m_process;
};

} // namespace quintavio::test
