#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <vector>

namespace quintavio {

// One wheel table of an open archive: its name as the program's queries write it, whether
// it exists, and reading its rows in the table's own order (the order the program shows).
class WheelTable
{
public:
    // A cell read from the archive: the integer, or one of these two marks.
    static constexpr int kNull = INT_MIN;
    static constexpr int kNotInteger = INT_MIN + 1;

    // ANNO, CONCORSO, E1..E5 of one row.
    using Row = std::array<int, 7>;

    WheelTable(const QSqlDatabase &db, int wheel);

    int wheel() const { return m_wheel; }
    QString name() const; // "bari", "Cagliari", ... as the queries write it
    bool exists() const { return !m_storedName.isEmpty(); }
    // The columns ANNO, CONCORSO, E1..E5 that the table lacks (empty when it has them all).
    QStringList missingColumns() const;

    // Creates the table: ANNO, CONCORSO, E1..E5, integers, no key.
    void create();
    std::vector<Row> readRows() const;

    // "ANNO, CONCORSO, E1, E2, E3, E4, E5"
    static QString columnList();

private:
    QSqlDatabase m_db;
    int m_wheel;
    QString m_storedName; // as the database keeps it, empty when the table is missing
};

} // namespace quintavio
