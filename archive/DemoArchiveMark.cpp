#include "archive/DemoArchiveMark.h"

#include "archive/Alias.h"
#include "archive/DatabaseReason.h"
#include "archive/SqliteFileLimits.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace quintavio {

QString demoArchiveTable()
{
    return QStringLiteral("quintavio_demo");
}

bool isDemoArchive(const QSqlDatabase &db)
{
    // Servers may keep the name in another case (PostgreSQL folds it to lower case).
    return db.tables(QSql::Tables).contains(demoArchiveTable(), Qt::CaseInsensitive);
}

QDate demoArchiveMade(const QSqlDatabase &db)
{
    if (!isDemoArchive(db))
        return {};
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT made FROM %1").arg(demoArchiveTable())))
        throw ArchiveError(QStringLiteral("%1: %2").arg(demoArchiveTable(), databaseReason(query.lastError())));
    if (!query.next())
        return {};
    const QVariant made = query.value(0);
    return made.metaType() == QMetaType::fromType<QDate>() ? made.toDate()
                                                           : QDate::fromString(made.toString().left(10), Qt::ISODate);
}

void markDemoArchive(const QSqlDatabase &db, const QDate &day)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE %1 (made TEXT)").arg(demoArchiveTable()))
        || !query.prepare(QStringLiteral("INSERT INTO %1 (made) VALUES (?)").arg(demoArchiveTable())))
        throw ArchiveError(QStringLiteral("Cannot mark the demo archive: %1").arg(databaseReason(query.lastError())));
    query.addBindValue(day.toString(Qt::ISODate));
    if (!query.exec())
        throw ArchiveError(QStringLiteral("Cannot mark the demo archive: %1").arg(databaseReason(query.lastError())));
}

void unmarkDemoArchive(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DROP TABLE %1").arg(demoArchiveTable())))
        throw ArchiveError(QStringLiteral("Cannot remove the demo archive's mark: %1")
                               .arg(SqliteFileLimits::writeRefusal(db, databaseReason(query.lastError()))));
}

} // namespace quintavio
