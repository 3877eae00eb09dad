/*
 * Builds small SQLite archives for the tests and reads them back, each call on a short-lived
 * connection of its own. writeDrawArchive() turns draws written by hand into table contents and
 * hands them to makeArchive(), which creates and fills the tables; defaultTables() prepares
 * contents for the same function. On the reading side readBack() goes through queryValue(), which
 * takes the first cell of what queryRows() collects. Nothing stays open between calls, so the
 * program under test can use the same file in between.
 */
#include "support/ArchiveFixture.h"

#include "archive/TableNames.h"
#include "common/WheelNames.h"
#include "support/WrittenDraw.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <map>

namespace quintavio::test {

namespace {

// Here k counts from 0, as in the list of contents: 0 is the first wheel's table, and an index
// past wheelTables gives the national one.
QString tableOfWheel(std::size_t k)
{
    return latin1Text(k < wheelTables.size() ? wheelTables[k] : nationalWheelTable);
}

// Runs `work` on a connection of its own to the SQLite file at `path`.
template<class Work>
void onConnection(const QString &path, bool readOnly, Work work)
{
    // Qt keeps connections in a registry by name, and adding a name again replaces the earlier
    // connection; a fresh UUID keeps this one apart from the others.
    const QString connection = QUuid::createUuid().toString();
    {
        // The handle lives in an inner block because removeDatabase() must run after the last
        // QSqlDatabase and QSqlQuery using the connection are gone. For the same reason the
        // queries are locals of `work`.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        // `work` runs even when the file could not be opened, so it has to look at its second
        // argument before relying on the connection.
        work(db, db.open());
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

bool makeArchive(const QString &path, const std::vector<TableContent> &tables, QString *error)
{
    static const QStringList columns{QStringLiteral("ANNO"), QStringLiteral("CONCORSO"), QStringLiteral("E1"),
                                     QStringLiteral("E2"),   QStringLiteral("E3"),       QStringLiteral("E4"),
                                     QStringLiteral("E5"),   QStringLiteral("DATA")};
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool ok = true;
    onConnection(path, false, [&](QSqlDatabase &db, bool open) {
        ok = open;
        QSqlQuery q(db);
        // One transaction spans all the tables; without it SQLite would commit each INSERT by
        // itself, which is much slower.
        db.transaction();
        for (std::size_t k = 0; ok && k < tables.size(); ++k) {
            const QString table = tableOfWheel(k);
            const QString create = tables[k].createSql.isEmpty()
                ? QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                 "E3 INTEGER, E4 INTEGER, E5 INTEGER)")
                : tables[k].createSql;
            // A CREATE without %1 is run as it stands, so a test can supply the complete statement
            // itself.
            ok = q.exec(create.contains(QLatin1String("%1")) ? create.arg(table) : create);
            for (const Row &row : tables[k].rows) {
                if (!ok)
                    break;
                // The row's length picks the columns: 7 values fill ANNO to E5, and an eighth adds
                // DATA, which the table must then have. More than 8 would run past the list of
                // columns.
                const qsizetype width = qsizetype(row.size());
                ok = q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.first(width).join(QLatin1Char(',')),
                                        QStringList(width, QStringLiteral("?")).join(QLatin1Char(','))));
                // Bound values keep their types, and a null QVariant is stored as SQL NULL.
                for (const QVariant &v : row)
                    q.addBindValue(v);
                ok = ok && q.exec();
            }
        }
        if (!ok && error)
            *error = q.lastError().text();
        db.commit();
    });
    return ok;
}

std::vector<TableContent> defaultTables(int draws)
{
    std::vector<TableContent> tables(10);
    for (int k = 1; k <= 10; ++k) {
        // Wheels count from 1 in defaultRow() but from 0 in the vector, hence k - 1.
        for (int d = 0; d < draws; ++d)
            tables[size_t(k - 1)].rows.push_back(defaultRow(k, d));
    }
    return tables;
}

bool writeDrawArchive(const QString &path, const QStringList &draws, ArchiveSchema schema)
{
    const bool dated = schema != ArchiveSchema::WithoutDates;
    std::vector<TableContent> tables(schema == ArchiveSchema::WithoutNational ? 10 : 11);
    for (TableContent &table : tables) {
        // The first argument puts %1 back into the text, so that makeArchive() can fill in the
        // table's name later. The two-argument arg() replaces both markers in one pass and does
        // not touch the %1 it has just inserted.
        table.createSql = QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                         "E3 INTEGER, E4 INTEGER, E5 INTEGER%2)")
                              .arg(QStringLiteral("%1"), dated ? QStringLiteral(", DATA TEXT") : QString());
    }
    // Draws are numbered in the order given: a year's counter starts at 0 and is raised before
    // use, so two draws of 1871 followed by one of 1872 get the numbers 1, 2 and 1.
    std::map<int, int> perYear;
    for (const QString &line : draws) {
        const WrittenDraw draw = parseWrittenDraw(line);
        const int year = draw.date.year();
        const int number = ++perYear[year];
        for (std::size_t t = 0; t < tables.size(); ++t) {
            // The parsed wheel numbers count from 0, like the tables, with the national wheel at
            // index wheelCount.
            const auto own = std::find_if(draw.wheels.begin(), draw.wheels.end(),
                                          [&](const WrittenWheel &w) { return w.wheel == int(t); });
            const bool drawn = own != draw.wheels.end();
            // Only the national table skips a draw its wheel took no part in; the others keep a
            // row with null numbers, so their rows stay in step with the list of draws.
            if (t == std::size_t(wheelCount) && !drawn)
                continue;
            Row row{year, number};
            for (int i = 0; i < numbersPerWheel; ++i)
                row.push_back(drawn ? QVariant(own->numbers[std::size_t(i)]) : QVariant());
            // A drawn wheel gives its own date, which may differ from the draw's. `own` is read
            // only when `drawn` holds, since otherwise it is the end iterator.
            if (dated)
                row.push_back((drawn ? own->date : draw.date).toString(Qt::ISODate));
            tables[t].rows.push_back(row);
        }
    }
    QString error;
    if (!makeArchive(path, tables, &error)) {
        qWarning() << error;
        return false;
    }
    return true;
}

QVariant readBack(const QString &path, const QString &table, int row, const QString &column)
{
    // Names cannot be bound as SQL values, so they are put into the text. `row` counts from 0: row
    // 2 skips two rows and reads the third.
    return queryValue(path, QStringLiteral("SELECT %1 FROM %2 LIMIT 1 OFFSET %3").arg(column, table).arg(row));
}

std::vector<QVariantList> queryRows(const QString &path, const QString &sql)
{
    std::vector<QVariantList> rows;
    // Opened read-only, a missing file is an error instead of being created empty.
    onConnection(path, true, [&](QSqlDatabase &db, bool open) {
        QSqlQuery query(db);
        if (!open || !query.exec(sql))
            return;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows.push_back(row);
        }
    });
    return rows;
}

QVariant queryValue(const QString &path, const QString &sql)
{
    const std::vector<QVariantList> rows = queryRows(path, sql);
    // No rows and a stored NULL both come back as a null QVariant, so the caller cannot tell them
    // apart.
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().first();
}

bool execStatements(const QString &path, const QStringList &statements)
{
    bool ok = true;
    onConnection(path, false, [&](QSqlDatabase &db, bool open) {
        ok = open;
        // After a failure the loop goes on but runs nothing more. No transaction is opened here,
        // so statements that succeeded earlier keep their effect. A file that cannot be opened
        // gives false without a warning.
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            if (ok && !query.exec(sql)) {
                qWarning() << sql << query.lastError().text();
                ok = false;
            }
        }
    });
    return ok;
}

} // namespace quintavio::test
