#include "archive/ArchiveImporter.h"

#include "archive/ArchiveTransaction.h"
#include "archive/DemoArchiveMark.h"
#include "archive/LockedArchive.h"
#include "archive/RepeatedWheels.h"
#include "archive/ServerConnectionLoss.h"
#include "archive/TableNames.h"
#include "archive/TableRows.h"
#include "archive/TableTail.h"
#include "archive/WheelTable.h"
#include "common/FiveRule.h"
#include "common/WheelNames.h"
#include "common/Wheels.h"
#include "draws/LottoCalendar.h"
#include "common/Error.h"
#include "common/MessageDate.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace quintavio {

namespace {

QString cellText(int value)
{
    if (value == kEmptyCell)
        return QStringLiteral("-");
    if (value == kNotWholeNumber)
        return QStringLiteral("?");
    return QString::number(value);
}

[[noreturn]] void notInStep(const QString &what)
{
    throw Error(QStringLiteral("The archive is not sound (%1); nothing was imported. Run "
                                   "\"quintavio-archive check\" for the full list.")
                        .arg(what));
}

// The five numbers of a row, or nullopt for an empty row; a row neither whole nor empty
// stops the import.
std::optional<Five> rowFive(const TableRow::Cells &row, const WheelTable &table, std::size_t index)
{
    const Five five = fiveOfRow(row);
    for (int i = 0; i < numbersPerWheel; ++i) {
        if (five[std::size_t(i)] == kNotWholeNumber)
            notInStep(QStringLiteral("row %1 of %2: E%3 is not a whole number").arg(index + 1).arg(table.name()).arg(i + 1));
    }
    const FiveCheck check = checkFive(five, kEmptyCell);
    if (const std::optional<FiveFault> outside = check.first(FiveFault::Rule::Range))
        notInStep(QStringLiteral("row %1 of %2: E%3 is %4, not a number from 1 to 90")
                      .arg(index + 1)
                      .arg(table.name())
                      .arg(outside->position + 1)
                      .arg(outside->number));
    if (check.allEmpty())
        return std::nullopt;
    if (check.partlyEmpty())
        notInStep(QStringLiteral("row %1 of %2 has some of its five numbers empty").arg(index + 1).arg(table.name()));
    if (check.first(FiveFault::Rule::Repeat))
        notInStep(QStringLiteral("row %1 of %2 repeats a number among its five").arg(index + 1).arg(table.name()));
    return five;
}

// The ten tables must stand on the same draws, in order; the national wheel's rows on
// draws among them.
std::vector<HeldDraw> readHeld(const std::vector<WheelTable> &tables, const std::array<HeldTable, wheelsWithNational> &held,
                               std::vector<int> &nationalRows)
{
    const std::vector<TableRow> &first = held[0].rows;
    for (int w = 1; w < wheelCount; ++w) {
        if (held[std::size_t(w)].rows.size() != first.size())
            notInStep(QStringLiteral("%1 has %2 rows, %3 has %4")
                          .arg(tables[0].name())
                          .arg(first.size())
                          .arg(tables[std::size_t(w)].name())
                          .arg(held[std::size_t(w)].rows.size()));
    }
    std::vector<HeldDraw> draws(first.size());
    nationalRows.assign(first.size(), -1);
    QHash<qint64, std::size_t> byKey;
    QDate previousDate;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const TableRow::Cells &row = first[i].cells;
        if (row[0] <= 0 || row[1] <= 0 || (i > 0 && drawKey(row[0], row[1]) <= draws[i - 1].draw.key()))
            notInStep(QStringLiteral("row %1 of %2 is not a draw after the one before it").arg(i + 1).arg(tables[0].name()));
        HeldDraw &h = draws[i];
        h.draw.year = row[0];
        h.draw.number = row[1];
        std::array<QDate, wheelCount> dates{};
        for (int w = 0; w < wheelCount; ++w) {
            const auto s = std::size_t(w);
            const TableRow::Cells &other = held[s].rows[i].cells;
            if (other[0] != row[0] || other[1] != row[1])
                notInStep(QStringLiteral("row %1 is draw %2/%3 in %4 but %5/%6 in %7")
                              .arg(i + 1)
                              .arg(cellText(row[1]), cellText(row[0]), tables[0].name(), cellText(other[1]),
                                   cellText(other[0]), tables[s].name()));
            if (const std::optional<Five> five = rowFive(other, tables[s], i))
                h.draw.wheels[s].setDrawn(*five);
            dates[s] = held[s].rows[i].date;
            h.undated[s] = !dates[s].isValid();
        }
        const QDate best = drawDateOfRows(dates);
        h.dated = best.isValid();
        h.draw.date = best;
        for (int w = 0; w < wheelCount; ++w) {
            const auto s = std::size_t(w);
            if (dates[s].isValid() && dates[s] != best)
                h.draw.wheels[s].dateApart = dates[s];
        }
        if (h.dated) {
            if (best.year() != h.draw.year)
                notInStep(QStringLiteral("row %1 of %2 is dated %3 but filed under the year %4")
                              .arg(i + 1)
                              .arg(tables[0].name(), messageDate(best))
                              .arg(h.draw.year));
            if (previousDate.isValid() && best <= previousDate)
                notInStep(QStringLiteral("row %1 of %2, the draw of %3, does not come after the draw of %4")
                              .arg(i + 1)
                              .arg(tables[0].name(), messageDate(best), messageDate(previousDate)));
            previousDate = best;
        }
        byKey.insert(h.draw.key(), i);
    }
    const HeldTable &national = held[wheelCount];
    const WheelTable &nationalTable = tables[wheelCount];
    for (std::size_t i = 0; i < national.rows.size(); ++i) {
        const TableRow::Cells &row = national.rows[i].cells;
        const auto found = byKey.constFind(drawKey(row[0], row[1]));
        if (found == byKey.cend())
            notInStep(QStringLiteral("row %1 of %2, draw %3/%4, is no draw of the ten wheels")
                          .arg(i + 1)
                          .arg(nationalTable.name(), cellText(row[1]), cellText(row[0])));
        Draw &draw = draws[*found].draw;
        nationalRows[*found] = int(i);
        if (draw.hasNational())
            notInStep(QStringLiteral("%1 holds draw %2/%3 twice").arg(nationalTable.name(), cellText(row[1]), cellText(row[0])));
        if (const std::optional<Five> five = rowFive(row, nationalTable, i))
            draw.wheels[nationalWheelIndex].setDrawn(*five);
    }
    return draws;
}

// The rows a draw list gives one table. A rewritten row whose stored DATA is no date keeps
// that text, unless the merge gave it a date.
std::vector<TableTailRow> rowsOf(const std::vector<MergedDraw> &merged, int wheel, const std::vector<int> &nationalRows,
                                 const HeldTable &held)
{
    std::vector<TableTailRow> rows;
    rows.reserve(merged.size());
    for (const MergedDraw &m : merged) {
        const Draw &d = m.draw;
        TableTailRow row;
        row.cells[0] = d.year;
        row.cells[1] = d.number;
        if (m.held >= 0)
            row.heldRow = wheel == nationalWheelIndex ? nationalRows[std::size_t(m.held)] : m.held;
        if (wheel == nationalWheelIndex) {
            if (!d.hasNational())
                continue;
            for (int i = 0; i < numbersPerWheel; ++i)
                row.cells[std::size_t(i + 2)] = d.wheels[nationalWheelIndex].numbers[std::size_t(i)];
            row.date = d.date;
        } else {
            const auto s = std::size_t(wheel);
            for (int i = 0; i < numbersPerWheel; ++i)
                row.cells[std::size_t(i + 2)] = d.drawn(wheel) ? d.wheels[s].numbers[std::size_t(i)] : kEmptyCell;
            row.date = m.undated[s] ? QDate() : d.dateOf(wheel);
        }
        if (row.heldRow >= 0 && !row.date.isValid())
            row.irregularDate = held.rows[std::size_t(row.heldRow)].badDate();
        rows.push_back(row);
    }
    return rows;
}

QString fiveText(const DrawnFive &five)
{
    QStringList parts;
    for (int n : five)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

// Whether the merge leaves a held draw's wheels as the archive held them.
bool sameWheels(const MergedDraw &m, const HeldDraw &h)
{
    for (int w = 0; w < wheelsWithNational; ++w) {
        const WheelDraw &a = m.draw.wheels[std::size_t(w)];
        const WheelDraw &b = h.draw.wheels[std::size_t(w)];
        if (a.drawn != b.drawn || (a.drawn && (a.numbers != b.numbers || a.dateApart != b.dateApart)))
            return false;
    }
    return m.undated == h.undated && m.draw.date == h.draw.date;
}

// Two wheels of a draw holding the same five numbers are one wheel's numbers under two
// names, never two draws. Where the merge would leave such a pair, the import writes
// neither copy and says what it did:
// - a wheel the file fills or changes with the numbers another wheel keeps from the
//   archive stays as the archive held it (not drawn when it was empty);
// - under PreferFile, the file's wheel wins: the archive's wheel holding the same numbers,
//   which the file lacks, is emptied until a source gives it;
// - a file that gives the same numbers to two wheels itself fills neither.
void setAsideRepeatedWheels(std::vector<MergedDraw> &merged, const std::vector<HeldDraw> &held, ConflictPolicy policy,
                            QStringList &said, MergeReport &report)
{
    for (MergedDraw &m : merged) {
        const qsizetype saidBefore = said.size();
        if (!m.file)
            continue;
        const Draw &f = *m.file;
        const HeldDraw *h = m.held >= 0 ? &held[std::size_t(m.held)] : nullptr;
        const auto heldHolds = [&](int w) {
            return h && h->draw.drawn(w) && h->draw.wheels[std::size_t(w)].numbers == m.draw.wheels[std::size_t(w)].numbers;
        };
        const auto fileGives = [&](int w) {
            return f.drawn(w) && f.wheels[std::size_t(w)].numbers == m.draw.wheels[std::size_t(w)].numbers;
        };
        const auto restore = [&](int w) {
            m.draw.wheels[std::size_t(w)] = h ? h->draw.wheels[std::size_t(w)] : WheelDraw{};
            m.undated[std::size_t(w)] = h ? h->undated[std::size_t(w)] : false;
        };
        const QString day = messageDate(f.date);
        for (int a = 0; a < wheelCount; ++a) {
            for (int b = a + 1; m.draw.drawn(a) && b < wheelCount; ++b) {
                if (!m.draw.drawn(b) || !sameFiveNumbers(m.draw.wheels[std::size_t(a)].numbers, m.draw.wheels[std::size_t(b)].numbers))
                    continue;
                const QString five = fiveText(m.draw.wheels[std::size_t(a)].numbers);
                const bool writesA = fileGives(a) && !heldHolds(a);
                const bool writesB = fileGives(b) && !heldHolds(b);
                if (writesA && writesB) {
                    said << QStringLiteral("%1 %2 and %3: the file gives both %4; neither was written")
                                .arg(day, wheelName(a), wheelName(b), five);
                    restore(a);
                    restore(b);
                    continue;
                }
                if (!writesA && !writesB && !(policy == ConflictPolicy::PreferFile && (fileGives(a) != fileGives(b))))
                    continue; // both as the archive held them: "check" names the draw
                const int fromFile = writesA || (!writesB && fileGives(a)) ? a : b;
                const int other = fromFile == a ? b : a;
                if (policy == ConflictPolicy::PreferFile && !f.drawn(other) && heldHolds(other)) {
                    said << QStringLiteral("%1 %2: emptied; it held %3, which the file gives as %4's")
                                .arg(day, wheelName(other), five, wheelName(fromFile));
                    m.draw.wheels[std::size_t(other)] = WheelDraw{};
                    m.undated[std::size_t(other)] = false;
                } else if (fromFile == a ? writesA : writesB) {
                    said << QStringLiteral("%1 %2: the file gives %3, which %4 holds; left as it was")
                                .arg(day, wheelName(fromFile), five, wheelName(other));
                    restore(fromFile);
                }
            }
        }
        // A held draw the file only completed with wheels now set aside is left as it was:
        // counted as held, not as completed.
        if (said.size() > saidBefore && m.held >= 0 && sameWheels(m, held[std::size_t(m.held)])
            && report.writtenDraws.remove(f.date)) {
            --report.completed;
            ++report.alreadyHeld;
        }
    }
}

// Empties the tables of the demo archive and removes its mark, inside the import's
// transaction; returns how many draws it held.
int removeDemo(const QSqlDatabase &db, const std::vector<WheelTable> &tables)
{
    int draws = 0;
    for (const WheelTable &table : tables) {
        if (!table.exists())
            continue;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("DELETE FROM %1").arg(table.name())))
            throw Error(QStringLiteral("Cannot empty the demo archive's table %1: %2")
                                .arg(table.name(), query.lastError().text()));
        if (table.wheel() == 0)
            draws = query.numRowsAffected();
    }
    unmarkDemoArchive(db);
    return draws;
}

// The import inside its transaction; `committing` turns true once the commit is asked.
ImportResult importDraws(const QSqlDatabase &db, const DrawHistory &history, const ArchiveImporter::Progress &progress,
                         ConflictPolicy policy, bool &committing)
{
    ImportResult result;
    ArchiveTransaction transaction(db, ArchiveTransaction::Purpose::Importing);

    std::vector<WheelTable> tables;
    for (int w = 0; w < wheelsWithNational; ++w) {
        tables.emplace_back(db, w);
        if (tables.back().exists()) {
            const QStringList missing = tables.back().missingColumns();
            if (!missing.isEmpty())
                notInStep(QStringLiteral("the table %1 lacks %2").arg(tables.back().name(), missing.join(QStringLiteral(", "))));
        }
    }
    QStringList existing;
    for (const WheelTable &table : tables) {
        if (table.exists())
            existing << table.name();
    }
    transaction.lockTables(existing);
    if (isDemoArchive(db))
        result.demoDrawsRemoved = removeDemo(db, tables);
    const QStringList names = db.tables(QSql::Tables);
    std::array<HeldTable, wheelsWithNational> held;
    for (int w = 0; w < wheelsWithNational; ++w) {
        if (!tables[std::size_t(w)].exists())
            continue;
        try {
            held[std::size_t(w)].rows = readTableRows(db, names, w, TableRowids::Included).rows;
        } catch (const TableReadRefused &refusal) {
            // Told in the import's words; a server gives up on a table another session
            // holds locked.
            if (isLockReason(refusal.detailedMessage))
                transaction.throwLocked(refusal.detailedMessage);
            throw Error(refusal.detailedMessage);
        }
    }
    std::vector<int> nationalRows;
    std::vector<HeldDraw> heldDraws = readHeld(tables, held, nationalRows);

    MergedArchive merge = DrawMerger::merge(heldDraws, history, policy);
    static_cast<MergeReport &>(result) = merge.report;
    if (merge.refused) {
        // The transaction rolls back: nothing was written.
        result.refused = true;
        throw ImportConflicts(QStringLiteral("%1 disagrees with the archive on %2 draw(s), %3 wheel(s) in all; "
                                             "nothing was imported.")
                                  .arg(history.fileName)
                                  .arg(result.conflictingDraws)
                                  .arg(result.conflicts.size()),
                              result);
    }
    setAsideRepeatedWheels(merge.draws, heldDraws, policy, result.repeatedWheels, result);
    const std::vector<MergedDraw> &merged = merge.draws;

    // Write what changed: each table from its first changed row on.
    std::array<std::vector<TableTailRow>, wheelsWithNational> out;
    std::array<std::size_t, wheelsWithNational> from{};
    qint64 total = 0;
    for (int w = 0; w < wheelsWithNational; ++w) {
        const auto s = std::size_t(w);
        out[s] = rowsOf(merged, w, nationalRows, held[s]);
        const HeldTable &h = held[s];
        for (const TableTailRow &row : out[s]) {
            const QString stored = row.heldRow >= 0 ? h.rows[std::size_t(row.heldRow)].badDate() : QString();
            if (stored.isEmpty())
                continue;
            const TableRow::Cells &was = h.rows[std::size_t(row.heldRow)].cells;
            result.unreadableDates.append({wheelName(w), was[0], was[1], stored, row.date});
        }
        std::size_t k = 0;
        while (k < h.rows.size() && k < out[s].size() && h.rows[k].sameContent(out[s][k]))
            ++k;
        from[s] = k;
        if (w < wheelCount) {
            for (const TableTailRow &row : out[s])
                result.undatedLeft += !row.date.isValid() && row.irregularDate.isEmpty();
        }
        if (k < out[s].size())
            total += qint64(out[s].size() - k);
    }
    // The columns the program does not use go with their rows; a table whose rows SQLite
    // numbers in a column of the user's (INTEGER PRIMARY KEY) could not keep them in date
    // order, and is refused before anything is written.
    for (int w = 0; w < wheelsWithNational; ++w) {
        const auto s = std::size_t(w);
        if (from[s] >= held[s].rows.size())
            continue;
        const QString key = tables[s].rowidColumn();
        if (!key.isEmpty())
            throw Error(QStringLiteral("The table %1 numbers its rows in its own column %2 (INTEGER PRIMARY KEY), "
                                           "which rewriting them in date order would change; nothing was imported. "
                                           "Keep the numbers in a column without the key and import again.")
                                .arg(tables[s].name(), key));
        held[s].otherColumns = tables[s].otherColumns();
        if (!held[s].otherColumns.isEmpty())
            held[s].others = tables[s].readValues(held[s].otherColumns, held[s].rows);
    }
    qint64 done = 0;
    for (int w = 0; w < wheelsWithNational; ++w) {
        const auto s = std::size_t(w);
        WheelTable &table = tables[s];
        const bool changes = from[s] < held[s].rows.size() || from[s] < out[s].size();
        if (!table.exists()) {
            table.create();
            ++result.tablesCreated;
            result.written = true;
        } else if (!table.hasDateColumn()) {
            table.addDateColumn();
            ++result.dateColumnsAdded;
            result.written = true;
        }
        if (!changes)
            continue;
        writeTableTail(db, table, held[s], out[s], from[s], done, total, progress,
                       [&transaction](const QString &reason) { transaction.throwLocked(reason); });
        result.written = true;
    }
    if (result.written) {
        committing = true;
        transaction.commit();
    }
    return result;
}

// The message of an import whose connection to the server broke. Before the commit the
// server undoes the whole transaction when the session ends, so nothing of the import is
// left; during the commit the client cannot know whether it arrived.
QString connectionLossMessage(const QSqlDatabase &db, bool committing)
{
    const QString source = QStringLiteral("the data source %1").arg(db.databaseName());
    if (committing)
        return QStringLiteral("The connection to %1 was lost while the import was being committed, so the archive "
                              "holds either all of the import or none of it. Once the server answers again, run "
                              "the command again: it adds whatever is missing.")
            .arg(source);
    return QStringLiteral("The connection to %1 was lost during the import (the server stopped, ended the session, "
                          "or the network went away); the archive was left as it was, since the server undoes an "
                          "unfinished import. Once the server answers again, run the command again.")
        .arg(source);
}

} // namespace

ImportResult ArchiveImporter::run(const QSqlDatabase &db, const DrawHistory &history, const Progress &progress,
                                  ConflictPolicy policy)
{
    bool committing = false;
    try {
        return importDraws(db, history, progress, policy, committing);
    } catch (const ImportConflicts &) {
        throw;
    } catch (const Error &) {
        // The driver's own words for a broken connection are many, and say nothing of
        // the archive: ask the connection, and tell the user what happened.
        if (serverConnectionLost(db))
            throw ServerConnectionLoss(connectionLossMessage(db, committing));
        throw;
    }
}

} // namespace quintavio
