#include "archive/Alias.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <sql.h>
#include <sqlext.h>

namespace quintavio {

QString sqliteArchivePath()
{
    return QDir::home().filePath(QStringLiteral("zentovar/zentovar.db"));
}

bool odbcDataSourceDefined(const QString &name)
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    bool found = false;
    SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT dsnLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLength, description,
                                        sizeof description, &descriptionLength))) {
        direction = SQL_FETCH_NEXT;
        const QString current = QString::fromLocal8Bit(reinterpret_cast<const char *>(dsn));
        if (current.compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

QString describeAlias()
{
    const QString alias = QString::fromLatin1(kAliasName);
    if (odbcDataSourceDefined(alias))
        return QStringLiteral("ODBC data source %1").arg(alias);
    const QString path = sqliteArchivePath();
    if (QFileInfo(path).isFile())
        return path;
    return {};
}

QSqlDatabase openAlias(const QString &connectionName)
{
    const QString alias = QString::fromLatin1(kAliasName);
    if (odbcDataSourceDefined(alias)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        // The data source carries everything (driver, server, user); the program adds
        // no user name or password of its own.
        db.setDatabaseName(QStringLiteral("DSN=%1").arg(alias));
        if (!db.open()) {
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw ArchiveError(QStringLiteral("Cannot open the archive \"%1\" (ODBC data source %1): %2")
                                   .arg(alias, reason));
        }
        return db;
    }

    const QString path = sqliteArchivePath();
    if (!QFileInfo(path).isFile()) {
        throw ArchiveError(
            QStringLiteral("The archive \"%1\" was not found: no ODBC data source named %1 is "
                           "defined, and the file %2 does not exist")
                .arg(alias, QDir::toNativeSeparators(path)));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Read-write, and never create a new empty archive in its place.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    db.setDatabaseName(QStringLiteral("file:%1?mode=rw").arg(QString::fromLatin1(
        QUrl::toPercentEncoding(path, "/"))));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw ArchiveError(QStringLiteral("Cannot open the archive \"%1\" (%2): %3")
                               .arg(alias, QDir::toNativeSeparators(path), reason));
    }
    return db;
}

} // namespace quintavio
