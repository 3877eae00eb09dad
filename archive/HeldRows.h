#pragma once

#include "archive/RowStore.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QString>

namespace quintavio {

// The rows of a wheel table all read when the cursor opens and held in memory: the store
// of a table on a database server, and of an embedded table without rowids.
class HeldRows final : public RowStore
{
public:
    // Runs `selectSql` (the table's columns, rows in draw order) and holds every row. The
    // primary key `key` (possibly empty) finds a row again; `where` names the cursor in
    // errors. Throws ArchiveError when the query is refused.
    HeldRows(const QSqlDatabase &db, const QString &selectSql, const QString &table, const QSqlIndex &key,
             const QString &where);

    // The table's columns, as the query gave them.
    QSqlRecord columns() const { return m_columns; }

    bool isEmpty() const override { return m_rows.empty(); }
    void move(RowStep step) override;
    void moveToDraw(qint64 year, qint64 number) override;
    const Row &current() const override { return m_rows[m_index]; }
    // Throws ArchiveError when the database refuses the query.
    bool reread() override;
    void rowWritten(const Row &row) override;

private:
    QSqlDatabase m_db;
    QString m_table;
    QString m_where;
    QSqlRecord m_columns;
    std::vector<int> m_keyColumns;
    std::vector<Row> m_rows;
    size_t m_index = 0; // the current row, when there are rows
};

} // namespace quintavio
