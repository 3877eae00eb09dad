#include "tools/ArchiveChecker.h"

#include "archive/Wheels.h"
#include "tools/WheelTable.h"

#include <optional>
#include <vector>

namespace quintavio {

namespace {

QString cell(int value)
{
    if (value == WheelTable::kNull)
        return QStringLiteral("empty");
    if (value == WheelTable::kNotInteger)
        return QStringLiteral("not a whole number");
    return QString::number(value);
}

} // namespace

CheckResult ArchiveChecker::run(const QSqlDatabase &db)
{
    CheckResult result;
    QStringList &findings = result.findings;
    std::array<std::optional<std::vector<WheelTable::Row>>, kWheelCount> rows;
    const QString columns[] = {QStringLiteral("ANNO"), QStringLiteral("CONCORSO"),
                               QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                               QStringLiteral("E4"), QStringLiteral("E5")};

    for (int w = 0; w < kWheelCount; ++w) {
        const WheelTable table(db, w);
        if (!table.exists()) {
            findings << QStringLiteral("%1: the table is missing").arg(table.name());
            continue;
        }
        const QStringList missing = table.missingColumns();
        if (!missing.isEmpty()) {
            findings << QStringLiteral("%1: the table lacks the column(s) %2")
                            .arg(table.name(), missing.join(QStringLiteral(", ")));
            continue;
        }
        rows[std::size_t(w)] = table.readRows();
        const std::vector<WheelTable::Row> &own = *rows[std::size_t(w)];
        for (std::size_t i = 0; i < own.size(); ++i) {
            const WheelTable::Row &row = own[i];
            const QString where = QStringLiteral("%1, row %2").arg(table.name()).arg(i + 1);
            for (int c = 0; c < 2; ++c) {
                if (row[std::size_t(c)] == WheelTable::kNull || row[std::size_t(c)] == WheelTable::kNotInteger
                    || row[std::size_t(c)] < 1)
                    findings << QStringLiteral("%1: %2 is %3").arg(where, columns[c], cell(row[std::size_t(c)]));
            }
            int empty = 0;
            for (int c = 2; c < 7; ++c) {
                const int n = row[std::size_t(c)];
                if (n == WheelTable::kNull) {
                    ++empty;
                    continue;
                }
                if (n == WheelTable::kNotInteger || n < 1 || n > 90) {
                    findings << QStringLiteral("%1: %2 is %3, not a number from 1 to 90")
                                    .arg(where, columns[c], cell(n));
                    continue;
                }
                for (int d = 2; d < c; ++d) {
                    if (row[std::size_t(d)] == n)
                        findings << QStringLiteral("%1: %2 repeats the number %3 of %4")
                                        .arg(where, columns[c])
                                        .arg(n)
                                        .arg(columns[d]);
                }
            }
            if (empty != 0 && empty != kNumbersPerWheel)
                findings << QStringLiteral("%1: %2 of the five numbers are empty, the others not")
                                .arg(where)
                                .arg(empty);
        }
    }

    // The ten tables must stand on the same draws, compared with the first one readable.
    int reference = -1;
    for (int w = 0; w < kWheelCount && reference < 0; ++w) {
        if (rows[std::size_t(w)])
            reference = w;
    }
    if (reference >= 0) {
        const std::vector<WheelTable::Row> &ref = *rows[std::size_t(reference)];
        const QString refName = WheelTable(db, reference).name();
        result.draws = qint64(ref.size());
        if (!ref.empty()) {
            result.firstYear = ref.front()[0];
            result.lastYear = ref.back()[0];
        }
        // The draws in order, oldest first: ANNO never falls, CONCORSO rises within a year.
        for (std::size_t i = 1; i < ref.size(); ++i) {
            const WheelTable::Row &row = ref[i];
            const WheelTable::Row &before = ref[i - 1];
            const QString where = QStringLiteral("%1, row %2").arg(refName).arg(i + 1);
            if (row[0] < before[0])
                findings << QStringLiteral("%1: ANNO %2 comes after %3").arg(where, cell(row[0]), cell(before[0]));
            else if (row[0] == before[0] && row[1] <= before[1])
                findings << QStringLiteral("%1: CONCORSO %2 does not rise from %3 within %4")
                                .arg(where, cell(row[1]), cell(before[1]), cell(row[0]));
        }
        for (int w = reference + 1; w < kWheelCount; ++w) {
            if (!rows[std::size_t(w)])
                continue;
            const std::vector<WheelTable::Row> &own = *rows[std::size_t(w)];
            const QString name = WheelTable(db, w).name();
            if (own.size() != ref.size())
                findings << QStringLiteral("%1: %2 rows, but %3 has %4")
                                .arg(name)
                                .arg(own.size())
                                .arg(refName)
                                .arg(ref.size());
            const std::size_t common = std::min(own.size(), ref.size());
            for (std::size_t i = 0; i < common; ++i) {
                if (own[i][0] != ref[i][0] || own[i][1] != ref[i][1]) {
                    findings << QStringLiteral("%1, row %2: draw %3/%4, but %5 has %6/%7 there")
                                    .arg(name)
                                    .arg(i + 1)
                                    .arg(cell(own[i][1]), cell(own[i][0]), refName, cell(ref[i][1]),
                                         cell(ref[i][0]));
                    break; // the rest of this table is out of step too
                }
            }
        }
    }
    return result;
}

} // namespace quintavio
