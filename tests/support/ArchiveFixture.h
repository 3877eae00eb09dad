#pragma once

// Test support: a private home folder (so the alias never reaches the developer's own
// archive or ODBC data sources) and small SQLite archives made to order.

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <vector>

namespace quintavio::test {

// Points HOME, ODBCINI and ODBCSYSINI at a fresh temporary folder while it lives.
class TempHome
{
public:
    TempHome()
        : m_oldHome(qgetenv("HOME"))
        , m_oldOdbcIni(qgetenv("ODBCINI"))
        , m_oldOdbcSysIni(qgetenv("ODBCSYSINI"))
    {
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("ODBCINI", (m_dir.path() + QStringLiteral("/odbc.ini")).toUtf8());
        qputenv("ODBCSYSINI", m_dir.path().toUtf8());
    }
    ~TempHome()
    {
        qputenv("HOME", m_oldHome);
        restore("ODBCINI", m_oldOdbcIni);
        restore("ODBCSYSINI", m_oldOdbcSysIni);
    }
    QString path() const { return m_dir.path(); }
    QString archivePath() const { return m_dir.path() + QStringLiteral("/zentovar/zentovar.db"); }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldOdbcIni, m_oldOdbcSysIni;
};

// One row of a wheel table: ANNO, CONCORSO, E1..E5 (a null QVariant is an empty field).
using Row = std::vector<QVariant>;

// The draw d of the default fixture on wheel k (1..10): numbers that differ per wheel and
// per draw, so that every move changes every cell.
inline Row defaultRow(int wheel, int draw)
{
    Row row{2000 + draw / 100, draw % 100 + 1};
    for (int p = 1; p <= 5; ++p)
        row.push_back((wheel * 7 + draw * 11 + p * 17) % 90 + 1);
    return row;
}

struct TableContent
{
    QString createSql; // with %1 for the table name; empty for the default
    std::vector<Row> rows;
};

// Writes an archive at `path` with one table for each content: `tables[k-1]` is wheel k,
// an eleventh the national wheel. A row's values fill ANNO, CONCORSO, E1..E5 and DATA in
// that order, as many as it has.
bool makeArchive(const QString &path, const std::vector<TableContent> &tables, QString *error = nullptr);

// Ten tables of `draws` rows each from defaultRow().
std::vector<TableContent> defaultTables(int draws);

// How writeDrawArchive() lays out the archive: as the program makes it today (eleven
// tables with a DATA column), as it made it before dates were kept, or without the
// national wheel's table.
enum class ArchiveSchema { WithDates, WithoutDates, WithoutNational };

// Writes the archive of draws written by hand (see WrittenDraw.h), numbered within their
// year: every one of the ten tables gets a row per draw (empty numbers, and the draw's
// date, when the wheel was not drawn); nazionale gets the draws that have RN.
bool writeDrawArchive(const QString &path, const QStringList &draws, ArchiveSchema schema = ArchiveSchema::WithDates);

// Reads one column of one row (by its position in table order) straight from the file.
QVariant readBack(const QString &path, const QString &table, int row, const QString &column);

// Every row a query gives on the SQLite file at `path`, opened read-only (nothing when it
// cannot be opened or the query fails).
std::vector<QVariantList> queryRows(const QString &path, const QString &sql);
// The first value of the first row, or a null one.
QVariant queryValue(const QString &path, const QString &sql);
// Runs the statements on the file (made when missing) until one fails, warning which.
bool execStatements(const QString &path, const QStringList &statements);

} // namespace quintavio::test
