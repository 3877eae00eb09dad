#include "diary/ForecastDiary.h"

#include "common/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace quintavio {

namespace {

constexpr int kSchemaVersion = 1;

QString numbersText(const std::vector<int> &numbers, QChar separator)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(separator);
}

std::vector<int> numbersRead(const QString &text)
{
    std::vector<int> numbers;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        numbers.push_back(part.toInt());
    return numbers;
}

// "2:100 3:50": each sorte and its stake in cents.
QString stakesText(const std::map<int, long long> &stakes)
{
    QStringList parts;
    for (const auto &[sorte, cents] : stakes)
        parts << QStringLiteral("%1:%2").arg(sorte).arg(cents);
    return parts.join(QLatin1Char(' '));
}

std::map<int, long long> stakesRead(const QString &text)
{
    std::map<int, long long> stakes;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        if (pair.size() == 2)
            stakes[pair[0].toInt()] = pair[1].toLongLong();
    }
    return stakes;
}

} // namespace

QString ForecastDiary::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quintavio/diary.sqlite");
}

ForecastDiary::ForecastDiary(const QString &path)
    : m_path(path)
    , m_connection(QStringLiteral("diary-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("cannot create the diary's folder %1").arg(info.absolutePath()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        fail(QStringLiteral("cannot open"), db.lastError().text());
    QSqlQuery query(db);
    // A damaged file fails here, before anything is written to it.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QLatin1String("ok"))
        fail(QStringLiteral("is damaged"), query.lastError().isValid() ? query.lastError().text() : query.value(0).toString());
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        fail(QStringLiteral("cannot be read"), query.lastError().text());
    const int version = query.value(0).toInt();
    query.finish();
    if (version > kSchemaVersion)
        fail(QStringLiteral("was written by a newer Quintavio"), QStringLiteral("diary version %1").arg(version));
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            fail(QStringLiteral("cannot be read"), query.lastError().text());
        const bool empty = query.value(0).toInt() == 0;
        query.finish();
        if (!empty)
            fail(QStringLiteral("is not a Quintavio diary"), QStringLiteral("it holds other tables"));
        // Two programs creating the diary together: the second waits, then finds it made.
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            fail(QStringLiteral("cannot be written"), query.lastError().text());
        QSqlQuery check(db);
        if (check.exec(QStringLiteral("PRAGMA user_version")) && check.next() && check.value(0).toInt() == 0) {
            check.finish();
            const bool made = check.exec(QStringLiteral(
                                  "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, created TEXT NOT NULL, "
                                  "numbers TEXT NOT NULL, wheels TEXT NOT NULL, stakes TEXT NOT NULL, colpi INTEGER NOT "
                                  "NULL, after TEXT NOT NULL, note TEXT NOT NULL DEFAULT '')"))
                              && check.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            if (!made) {
                const QString reason = check.lastError().text();
                check.exec(QStringLiteral("ROLLBACK"));
                fail(QStringLiteral("cannot be written"), reason);
            }
        }
        check.finish();
        if (!check.exec(QStringLiteral("COMMIT")))
            fail(QStringLiteral("cannot be written"), check.lastError().text());
    }
}

ForecastDiary::~ForecastDiary()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void ForecastDiary::fail(const QString &what, const QString &reason) const
{
    throw Error(QStringLiteral("the diary %1 %2 (%3); it is left as it is").arg(m_path, what, reason));
}

qint64 ForecastDiary::add(const DiaryEntry &entry)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(QStringLiteral("cannot be written"), query.lastError().text());
    query.prepare(QStringLiteral("INSERT INTO entries (created, numbers, wheels, stakes, colpi, after, note) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(entry.created.toUTC().toString(Qt::ISODate));
    query.addBindValue(numbersText(entry.numbers, QLatin1Char(' ')));
    query.addBindValue(numbersText(entry.wheels, QLatin1Char(' ')));
    query.addBindValue(stakesText(entry.stakes));
    query.addBindValue(entry.colpi);
    query.addBindValue(entry.after.toString(Qt::ISODate));
    query.addBindValue(entry.note.isEmpty() ? QStringLiteral("") : entry.note); // never NULL
    if (!query.exec()) {
        const QString reason = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(QStringLiteral("cannot be written"), reason);
    }
    const qint64 id = query.lastInsertId().toLongLong();
    query.finish();
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QString reason = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(QStringLiteral("cannot be written"), reason);
    }
    return id;
}

bool ForecastDiary::remove(qint64 id)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(QStringLiteral("cannot be written"), query.lastError().text());
    query.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        const QString reason = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(QStringLiteral("cannot be written"), reason);
    }
    const bool removed = query.numRowsAffected() > 0;
    query.finish();
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QString reason = query.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(QStringLiteral("cannot be written"), reason);
    }
    return removed;
}

std::vector<DiaryEntry> ForecastDiary::entries() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT id, created, numbers, wheels, stakes, colpi, after, note FROM entries ORDER BY id")))
        fail(QStringLiteral("cannot be read"), query.lastError().text());
    std::vector<DiaryEntry> all;
    while (query.next()) {
        DiaryEntry entry;
        entry.id = query.value(0).toLongLong();
        entry.created = QDateTime::fromString(query.value(1).toString(), Qt::ISODate);
        entry.numbers = numbersRead(query.value(2).toString());
        entry.wheels = numbersRead(query.value(3).toString());
        entry.stakes = stakesRead(query.value(4).toString());
        entry.colpi = query.value(5).toInt();
        entry.after = QDate::fromString(query.value(6).toString(), Qt::ISODate);
        entry.note = query.value(7).toString();
        all.push_back(std::move(entry));
    }
    return all;
}

} // namespace quintavio
