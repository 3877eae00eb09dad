#pragma once

#include "archive/TableRows.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace quintavio {

// One wheel table of an open archive (the ten, or the national wheel's as wheel
// nationalWheelIndex) as the import changes it: its name as the program's queries write it,
// whether it exists, its columns, creating it and adding DATA. Its rows are read by
// readTableRows (archive/TableRows.h).
class WheelTable
{
public:
    WheelTable(const QSqlDatabase &db, int wheel);

    int wheel() const { return m_wheel; }
    QString name() const; // "bari", "Cagliari", ..., "nazionale" as the queries write it
    QString wheelName() const; // "Bari", "Cagliari", ..., "Nazionale" for messages
    bool exists() const { return !m_storedName.isEmpty(); }
    bool onServer() const;
    // The columns ANNO, CONCORSO, E1..E5 that the table lacks (empty when it has them all).
    QStringList missingColumns() const;
    bool hasDateColumn() const;

    // Creates the table: ANNO, CONCORSO, E1..E5 integers and DATA, no key.
    void create();
    void addDateColumn();
    // The columns the program does not use (a user's notes, a key): all but ANNO,
    // CONCORSO, E1..E5 and DATA, quoted for a statement.
    QStringList otherColumns() const;
    // The column that SQLite numbers the rows by (an INTEGER PRIMARY KEY of the user's),
    // empty when none or on a server.
    QString rowidColumn() const;
    // The values of `columns` (as otherColumns() gives them) in every row of `rows`, the
    // table's rows as readTableRows gave them: integers, reals, text, bytes, or null. In
    // SQLite the rows are found by their rowids, read with them.
    std::vector<std::vector<QVariant>> readValues(const QStringList &columns, const std::vector<TableRow> &rows) const;

    // "ANNO, CONCORSO, E1, E2, E3, E4, E5"
    static QString columnList();

private:
    QSqlDatabase m_db;
    int m_wheel;
    QString m_storedName; // as the database keeps it, empty when the table is missing
};

} // namespace quintavio
