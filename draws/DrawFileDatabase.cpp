// An SQLite draw database: the tables draws, wheels and draw_numbers, one row per number drawn.
#include "draws/DrawFileParsing.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <optional>

namespace quintavio::drawfile {

void readDatabase(const QString &path, DrawHistory &history)
{
    history.format = QStringLiteral("SQLite draw database");
    history.fromDatabase = true;
    const QString connection = QStringLiteral("quintavio-source-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        auto close = qScopeGuard([&] {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
        });
        if (!db.open())
            throw Error(QStringLiteral("%1: cannot open the database: %2")
                                .arg(history.fileName, db.lastError().text()));
        const QStringList tables = db.tables();
        for (const char *name : {"draws", "wheels", "draw_numbers"}) {
            if (!tables.contains(QLatin1String(name), Qt::CaseInsensitive))
                throw Error(QStringLiteral("%1: an SQLite database without the tables draws, "
                                               "wheels and draw_numbers, not a draw history")
                                    .arg(history.fileName));
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral(
                "SELECT d.id, d.draw_date, w.name, n.position, n.value FROM draw_numbers n "
                "JOIN draws d ON d.id = n.draw_id JOIN wheels w ON w.id = n.wheel_id "
                "ORDER BY d.draw_date, d.id, w.id, n.position")))
            throw Error(QStringLiteral("%1: cannot read the draws: %2")
                                .arg(history.fileName, query.lastError().text()));
        Collector collector(history);
        Group group;
        // Draw ids may take any value, 0 and negative ones included; each draw is located
        // by its rank in the query, and history.drawIds gives its id back.
        std::optional<qint64> groupId;
        std::array<int, wheelsWithNational> filled{}; // positions seen per wheel of the current draw
        auto fault = [&](qint64 id, const QString &what) {
            throw Error(QStringLiteral("%1 (draw id %2): %3").arg(history.fileName).arg(id).arg(what));
        };
        auto finish = [&] {
            for (int wheel = 0; wheel < wheelsWithNational; ++wheel) {
                if (filled[std::size_t(wheel)] == 0)
                    continue;
                if (filled[std::size_t(wheel)] != 0x3e)
                    fault(*groupId, QStringLiteral("%1 does not have its five numbers").arg(wheelName(wheel)));
                if (const std::optional<FiveFault> repeat = checkFive(group.numbers[std::size_t(wheel)]).first(FiveFault::Rule::Repeat))
                    fault(*groupId, QStringLiteral("the number %1 appears twice among the five of %2")
                                        .arg(repeat->number)
                                        .arg(wheelName(wheel)));
                group.line[std::size_t(wheel)] = int(history.drawIds.size());
            }
            collector.flush(group);
        };
        while (query.next()) {
            bool idOk = false;
            const qint64 id = query.value(0).toLongLong(&idOk);
            if (!idOk)
                throw Error(QStringLiteral("%1: the draw id %2 is not a whole number")
                                    .arg(history.fileName, quoted(query.value(0).toString())));
            if (!groupId || id != *groupId) {
                const QDate date = QDate::fromString(query.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
                if (!date.isValid())
                    fault(id, dateFault(query.value(1).toString().toStdString(), '-', false));
                if (groupId) {
                    finish();
                    if (date == group.date)
                        fault(id, QStringLiteral("a second draw dated %1").arg(messageDate(date)));
                }
                history.drawIds.append(id);
                group = Group{};
                group.date = date;
                group.firstLine = int(history.drawIds.size());
                groupId = id;
                filled = {};
            }
            const int wheel = wheelFromName(query.value(2).toString());
            if (wheel < 0)
                fault(id, QStringLiteral("unknown wheel %1").arg(quoted(query.value(2).toString())));
            const int position = query.value(3).toInt();
            const int value = query.value(4).toInt();
            if (position < 1 || position > numbersPerWheel || (filled[std::size_t(wheel)] & (1 << position)))
                fault(id, QStringLiteral("%1 has a bad or repeated position %2").arg(wheelName(wheel)).arg(position));
            if (!isDrawnNumber(value))
                fault(id, QStringLiteral("%1 is not a number from 1 to 90").arg(value));
            filled[std::size_t(wheel)] |= 1 << position;
            group.numbers[std::size_t(wheel)][std::size_t(position - 1)] = value;
        }
        if (groupId)
            finish();
    }
    numberByRank(history.draws);
}

} // namespace quintavio::drawfile
