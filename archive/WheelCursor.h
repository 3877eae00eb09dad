#pragma once

#include "archive/RowStore.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <map>
#include <memory>

namespace quintavio {

class RowWriter;

// One updatable cursor over a wheel table: it stands on one row of the table, in the
// table's own order (the order of the draws), and moves to the first, last, prior or
// next row. Where the rows come from is the business of its RowStore, and the writing of a
// correction that of its RowWriter.
//
// Edit state: while a draw is corrected the cells hand every typed text to the cursor as
// it is typed (setFieldText). Every move starts with finishEditing(): the row is written
// when a field was typed into, or edit state is left without writing when none was. A
// refused write throws and leaves the cursor in edit state, on the same row, with the
// typed texts, so nothing is lost and the next move tries again.
class WheelCursor : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit };

    // `name` is the cursor's own ("Query1"), `wheelName` the wheel's ("Bari") and
    // `tableName` the table's as the queries write it ("bari").
    WheelCursor(const QString &name, const QString &wheelName, const QString &tableName, QObject *parent = nullptr);
    ~WheelCursor() override;

    QString name() const { return m_name; }
    QString wheelName() const { return m_wheelName; }
    QString tableName() const { return m_table; }
    // The query the cursor runs: "select * from <table>", no ordering clause.
    QString queryText() const { return m_sql; }

    // Opens the table on the database and stands on its first row. Throws ArchiveError
    // when the table cannot be read, lacks one of the columns the program uses, or is an
    // embedded view (whose rows could not be found again to be corrected).
    void open(const QSqlDatabase &db);
    // Closes the cursor; a pending correction is discarded, nothing of it written.
    void close();

    void first();
    void last();
    void prior();
    void next();
    // Moves to the row of the draw `year`/`number`, or to the last one before it (the
    // first row when every draw comes after it); like every move it writes first.
    void moveToDraw(qint64 year, qint64 number);
    // Enters edit state on the current row (nothing happens without one).
    void edit();
    // Writes what was typed, or leaves edit state when nothing was; see above.
    void finishEditing();

    State state() const { return m_state; }
    // True when the table has no rows, so there is no current row.
    bool isEmpty() const;

    // The display text of a field of the current row: what was typed into it while the
    // row is corrected, otherwise the value as text, NULL as empty.
    QString displayText(const QString &field) const;
    // True when the wheel was not drawn in the current row: it holds none of the five
    // numbers and none was typed into it (also when the table has no rows).
    bool isWheelNotDrawn() const;
    // True when the field holds whole numbers, so an editor can refuse other characters.
    bool isIntegerField(const QString &field) const;

    // Keeps a typed text for a field of the current row (edit state only); it is read
    // and checked when the row is written.
    void setFieldText(const QString &field, const QString &text);
    // Forgets what was typed into a field: it shows its value again.
    void revertField(const QString &field);

Q_SIGNALS:
    // The current row, or its values, changed: the cells show the new texts.
    void rowChanged();
    // A correction of the current row was written to the archive.
    void rowWritten();

private:
    void move(RowStep step);
    void write();
    QVariant valueFromText(int column, const QString &text) const;
    void checkDrawNumbers(const Row &corrected) const;
    QString where() const;

    QString m_name;
    QString m_wheelName;
    QString m_table;
    QString m_sql;
    QSqlRecord m_columns;
    std::unique_ptr<RowStore> m_rows;
    std::unique_ptr<RowWriter> m_writer;
    State m_state = State::Inactive;
    std::map<int, QString> m_typed; // column -> text typed while in edit state
};

} // namespace quintavio
