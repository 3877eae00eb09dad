#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <vector>

struct sqlite3_stmt;

namespace quintavio {

// One updatable cursor over a wheel table, in the manner of a live query: it runs its
// query once when opened, keeps the rows in the order the query gave them (the table's
// own order, which is the order of the draws) and stands on one current row.
//
// Edit state: the current row may hold typed values not yet written. Every move starts
// with checkBrowseMode(): the editors bound to the cursor hand over what the user typed,
// then the row is written when a field was so changed, or edit state is left without
// writing when none was. A refused write throws and leaves the cursor in edit state,
// on the same row, with the typed values, so nothing is lost and the next move retries.
class WheelCursor : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit };

    WheelCursor(const QString &name, const QString &tableName, QObject *parent = nullptr);
    ~WheelCursor() override;

    QString name() const { return m_name; }
    QString tableName() const { return m_table; }
    // The query the cursor runs: "select * from <table>", no ordering clause.
    QString queryText() const { return m_sql; }

    // Runs the query on the database and stands on the first row. Throws ArchiveError when
    // the query is refused or the table lacks one of the columns the program uses.
    void open(const QSqlDatabase &db);
    void close();

    void last();
    void prior();
    void next();
    void edit();
    void checkBrowseMode();

    State state() const { return m_state; }
    // True when the table has no rows, so there is no current row.
    bool isEmpty() const { return m_pos < 0; }

    // The display text of a field of the current row: the value as text, NULL as empty.
    QString displayText(const QString &field) const;
    // True when the field holds whole numbers, so an editor can refuse other characters.
    bool isIntegerField(const QString &field) const;

    // Stores a typed text into a field of the current row (edit state only).
    void setFieldText(const QString &field, const QString &text);

    // An editor bound to this cursor: at every check it hands over what the user typed
    // (by calling setFieldText), and it learns of every new current row.
    using FlushFn = std::function<void()>;
    void addEditor(FlushFn flush);

Q_SIGNALS:
    // The current row, or its values, changed: bound editors show the new texts.
    void rowChanged();

private:
    int columnOf(const QString &field) const;
    // The moves, and the re-reading of the current row on the embedded archive.
    enum class Step { Current, First, Last, Prior, Next };
    void move(Step step);
    bool fetchRow(Step step);
    QVariant currentRowid() const;
    void post();
    // Runs the UPDATE of one row in a transaction and commits it when it hit exactly one
    // row (`hit` tells how many it did); false with `error` when a statement failed.
    bool runUpdate(const QString &sql, const QVariantList &values, int &hit, QSqlError &error);
    // True when a write failed because the connection to a database server is gone.
    bool connectionLost();
    // Closes and opens again the connection to a database server; false with `reason`.
    bool reconnect(QString &reason);
    void cancel();
    QVariant valueFromText(int column, const QString &text) const;
    const std::vector<QVariant> &currentRow() const;
    void openByRowid(const QString &where);

    QString m_name;
    QString m_table;
    QString m_sql;
    QSqlDatabase m_db;
    QSqlRecord m_record;          // column names and types
    std::vector<int> m_keyColumns; // the primary key's columns; empty when there is none
    bool m_useRowid = false;       // SQLite table without a key: rows known by their rowid
    std::vector<QVariant> m_rowids;
    // Rows are either all held (any database) or, on the embedded archive, known by their
    // rowid alone and read one at a time when they become current, so that opening and
    // moving cost the same whatever the archive's size.
    std::vector<std::vector<QVariant>> m_rows;
    bool m_lazy = false;
    int m_count = 0;
    std::vector<QVariant> m_current;
    qint64 m_rowid = 0;
    std::array<sqlite3_stmt *, 5> m_steps{};
    int m_pos = -1;
    State m_state = State::Inactive;
    std::vector<QVariant> m_buffer; // the current row while in edit state
    std::vector<bool> m_modified;
    std::vector<FlushFn> m_editors;
};

} // namespace quintavio
