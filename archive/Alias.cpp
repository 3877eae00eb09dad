#include "archive/Alias.h"

#include "archive/HomeFolder.h"
#include "archive/OdbcDataSources.h"
#include "archive/SqliteFileLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <sys/stat.h>


namespace quintavio {

QString sqliteArchivePath()
{
    return QDir(homeFolder()).filePath(QStringLiteral("zentovar/zentovar.db"));
}

std::optional<QString> archivePathProblem(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const QString native = QDir::toNativeSeparators(path);
    struct stat link {};
    if (::lstat(encoded.constData(), &link) != 0)
        return {};
    struct stat target {};
    if (::stat(encoded.constData(), &target) != 0) {
        return QStringLiteral("%1 is a symbolic link to %2, which does not exist; the archive is never written "
                              "through a link to nothing (remove the link, or make the archive at %2 and link to it)")
            .arg(native, QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()));
    }
    const QString through = S_ISLNK(link.st_mode) ? QStringLiteral(" (through a symbolic link)") : QString();
    QString what;
    if (S_ISREG(target.st_mode))
        return {};
    if (S_ISDIR(target.st_mode))
        what = QStringLiteral("a folder");
    else if (S_ISFIFO(target.st_mode))
        what = QStringLiteral("a FIFO");
    else if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        what = QStringLiteral("a device");
    else if (S_ISSOCK(target.st_mode))
        what = QStringLiteral("a socket");
    else
        what = QStringLiteral("no regular file");
    return QStringLiteral("%1 is %2%3, not an archive file").arg(native, what, through);
}

bool odbcDataSourceDefined(const QString &name)
{
    return odbcDataSourceKnown(name);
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
        db.setDatabaseName(alias);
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
    if (const std::optional<QString> problem = archivePathProblem(path))
        throw ArchiveError(QStringLiteral("Cannot open the archive \"%1\": %2").arg(alias, *problem));
    if (!QFileInfo(path).isFile()) {
        throw ArchiveError(
            QStringLiteral("The archive \"%1\" was not found: no ODBC data source named %1 is "
                           "defined, and the file %2 does not exist")
                .arg(alias, QDir::toNativeSeparators(path)));
    }
    if (const std::optional<QString> tooLong = SqliteFileLimits::pathTooLong(path))
        throw ArchiveError(QStringLiteral("Cannot open the archive \"%1\": the path %2 is %3")
                               .arg(alias, QDir::toNativeSeparators(path), *tooLong));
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
