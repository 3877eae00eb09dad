#include "archive/SqliteArchiveCreation.h"

#include "archive/Alias.h"
#include "archive/SqliteFileLimits.h"
#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quintavio {

namespace {

void syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(strerror(error))));
}

// Puts the complete file in place in one step, never over anything already at `to` (a
// file, a link, even a link to nothing) and never by copying: a run killed at any moment
// leaves either no archive or the whole one. Returns 0, or the errno.
int renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link is made only where nothing is, then the
    // temporary name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

const QString kTemporaryPrefix = QStringLiteral(".zentovar.db.");

} // namespace

int SqliteArchiveCreation::clearLeftovers()
{
    const QDir folder = QFileInfo(sqliteArchivePath()).dir();
    if (!folder.exists())
        return 0;
    int cleared = 0;
    const QStringList names = folder.entryList({kTemporaryPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String("-journal")))
            continue; // removed with its database
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info;
        // A run in progress holds its file locked; only a regular file nobody holds goes.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (QFile::remove(path)) {
                ++cleared;
                QFile::remove(path + QStringLiteral("-journal"));
            }
        }
        ::close(fd);
    }
    return cleared;
}

SqliteArchiveCreation::SqliteArchiveCreation()
    : m_path(sqliteArchivePath())
    , m_connection(QStringLiteral("quintavio-new-") + QUuid::createUuid().toString())
{
    const QString native = QDir::toNativeSeparators(m_path);
    // A link to nothing, a folder, a FIFO ...: said for what it is, and never written through.
    if (const std::optional<QString> problem = archivePathProblem(m_path))
        throw Error(*problem);
    if (QFileInfo::exists(m_path))
        throw Error(QStringLiteral("%1 already exists; it is left untouched").arg(native));
    const QFileInfo info(m_path);
    QDir folder = info.dir();
    if (!folder.exists()) {
        if (!QDir().mkpath(folder.path()))
            throw Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder.path())));
        m_createdFolder = true;
    }
    clearLeftovers();
    // The archive is built in a file beside it with a longer name: SQLite must open that.
    const QString pattern = folder.filePath(kTemporaryPrefix + QStringLiteral("XXXXXX"));
    if (const std::optional<QString> tooLong = SqliteFileLimits::pathTooLong(pattern)) {
        discard();
        throw Error(QStringLiteral("Cannot create %1: it is built in a file beside it, whose path is %2")
                        .arg(native, *tooLong));
    }
    QTemporaryFile temporary(pattern);
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        discard();
        throw Error(QStringLiteral("Cannot create a file in %1: %2")
                            .arg(QDir::toNativeSeparators(folder.path()), temporary.errorString()));
    }
    m_temporary = temporary.fileName();
    // Held for the whole run, so that no other run takes the file for a leftover.
    if (::flock(temporary.handle(), LOCK_EX | LOCK_NB) == 0)
        m_lockFd = ::fcntl(temporary.handle(), F_DUPFD_CLOEXEC, 0);
    temporary.close();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_temporary);
    m_open = db.open();
    if (!m_open) {
        const QString reason = db.lastError().text();
        discard();
        throw Error(QStringLiteral("Cannot create %1: %2").arg(native, reason));
    }
    // The file only becomes the archive once complete, so it needs no journal of its own.
    QSqlQuery pragmas(db);
    pragmas.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    pragmas.exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

SqliteArchiveCreation::~SqliteArchiveCreation()
{
    discard();
}

QSqlDatabase SqliteArchiveCreation::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

void SqliteArchiveCreation::commit()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
    // The temporary file was made private; the archive gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(m_temporary).constData(), 0666 & ~mask);
    syncPath(m_temporary, O_RDONLY);
    const int error = renameWithoutReplacing(m_temporary, m_path);
    if (error != 0) {
        const QString native = QDir::toNativeSeparators(m_path);
        const std::optional<QString> problem = archivePathProblem(m_path);
        discard();
        if (problem)
            throw Error(*problem);
        throw Error(QStringLiteral("Cannot create %1: %2")
                            .arg(native, error == EEXIST ? QStringLiteral("the file appeared meanwhile")
                                                         : QString::fromLocal8Bit(strerror(error))));
    }
    m_temporary.clear();
    m_createdFolder = false;
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    syncPath(QFileInfo(m_path).path(), O_RDONLY | O_DIRECTORY);
}

void SqliteArchiveCreation::discard()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
    if (!m_temporary.isEmpty()) {
        QFile::remove(m_temporary);
        QFile::remove(m_temporary + QStringLiteral("-journal"));
        m_temporary.clear();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    if (m_createdFolder) {
        QDir().rmdir(QFileInfo(m_path).path());
        m_createdFolder = false;
    }
}

} // namespace quintavio
