#pragma once

// Test support: a private home folder (so the alias never reaches the developer's own
// archive or ODBC data sources) and small SQLite archives made to order.

#include "archive/TableNames.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <functional>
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

struct TableSpec
{
    QString createSql; // with %1 for the table name; empty for the default
    std::vector<Row> rows;
};

// Writes an archive with the ten tables at `path`. `tables[k-1]` describes wheel k.
inline bool makeArchive(const QString &path, const std::vector<TableSpec> &tables, QString *error = nullptr)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString connection = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        db.transaction();
        for (size_t k = 0; ok && k < tables.size(); ++k) {
            const QString table = QString::fromLatin1(wheelTables[k].data(), qsizetype(wheelTables[k].size()));
            const QString create = tables[k].createSql.isEmpty()
                ? QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                 "E3 INTEGER, E4 INTEGER, E5 INTEGER)")
                : tables[k].createSql;
            ok = q.exec(create.contains(QLatin1String("%1")) ? create.arg(table) : create);
            for (const Row &row : tables[k].rows) {
                if (!ok)
                    break;
                QStringList marks;
                for (size_t i = 0; i < row.size(); ++i)
                    marks << QStringLiteral("?");
                ok = q.prepare(QStringLiteral("INSERT INTO %1 (ANNO, CONCORSO, E1, E2, E3, E4, E5) VALUES (%2)")
                                   .arg(table, marks.join(QLatin1Char(','))));
                for (const QVariant &v : row)
                    q.addBindValue(v);
                ok = ok && q.exec();
            }
        }
        if (!ok && error)
            *error = q.lastError().text();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// Ten tables of `draws` rows each from defaultRow().
inline std::vector<TableSpec> defaultTables(int draws)
{
    std::vector<TableSpec> tables(10);
    for (int k = 1; k <= 10; ++k) {
        for (int d = 0; d < draws; ++d)
            tables[size_t(k - 1)].rows.push_back(defaultRow(k, d));
    }
    return tables;
}

// Reads one column of one row (by its position in table order) straight from the file.
inline QVariant readBack(const QString &path, const QString &table, int row, const QString &column)
{
    const QString connection = QUuid::createUuid().toString();
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT %1 FROM %2 LIMIT 1 OFFSET %3").arg(column, table).arg(row)) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

} // namespace quintavio::test
