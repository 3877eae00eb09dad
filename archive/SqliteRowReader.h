#pragma once

#include "archive/RowStore.h"

#include <QSqlDatabase>
#include <QString>

#include <array>

struct sqlite3_stmt;

namespace quintavio {

// The rows of a table of the embedded archive, known by their rowid and read one at a
// time when they become current: opening and moving cost the same whatever the number
// of draws, and only the current row is held. The table's own order is rowid order
// (for a table with an INTEGER PRIMARY KEY, the key is the rowid).
class SqliteRowReader final : public RowStore
{
public:
    // Prepares the reads of `table` on an open SQLite connection and stands on the first
    // row. `columnCount` is the number of the table's columns; `where` names the cursor
    // in errors. Throws ArchiveError when SQLite refuses a read.
    SqliteRowReader(const QSqlDatabase &db, const QString &table, int columnCount, const QString &where);
    ~SqliteRowReader() override;
    SqliteRowReader(const SqliteRowReader &) = delete;
    SqliteRowReader &operator=(const SqliteRowReader &) = delete;

    // True when the table can be read by rowid (it is a table, not a view, and has rowids).
    static bool canRead(const QSqlDatabase &db, const QString &table);

    bool isEmpty() const override { return m_empty; }
    void move(RowStep step) override;
    void moveToDraw(qint64 year, qint64 number) override;
    const Row &current() const override { return m_current; }
    std::optional<qint64> currentRowid() const override { return m_rowid; }
    bool reread() override;
    void rowWritten(const Row &row) override;

private:
    enum Statement { ByRowid, First, Last, Before, After, AtOrBeforeDraw, StatementCount };
    bool fetch(Statement statement, qint64 year = 0, qint64 number = 0);

    QString m_where;
    std::array<sqlite3_stmt *, StatementCount> m_statements{};
    Row m_current;
    qint64 m_rowid = 0;
    bool m_empty = true;
};

} // namespace quintavio
