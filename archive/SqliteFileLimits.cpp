#include "archive/SqliteFileLimits.h"

#include "archive/SqliteHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quintavio {

namespace {

// The path as SQLite builds it before opening: from the root (or the working folder), one
// element at a time, following each symbolic link as it meets it. Every path built on the
// way counts against SQLite's limit, not only the last.
struct BuiltPath
{
    QByteArray path;
    qsizetype longest = 0; // the longest path built on the way
    int links = 0;

    void append(const QByteArray &elements)
    {
        for (const QByteArray &element : elements.split('/')) {
            if (element.isEmpty() || element == ".")
                continue;
            if (element == "..") {
                path.truncate(qMax(qsizetype(0), path.lastIndexOf('/')));
                continue;
            }
            path += '/' + element;
            longest = qMax(longest, path.size());
            struct stat info {};
            if (links >= kMaxLinks || ::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
                continue;
            QByteArray target(qsizetype(info.st_size) + 1, '\0');
            const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
            if (length <= 0)
                continue;
            target.truncate(length);
            ++links;
            path.chop(element.size() + 1);
            if (target.startsWith('/'))
                path.clear();
            append(target);
        }
    }

    static constexpr int kMaxLinks = 100;
};

// Whether this user may write `path`, or the errno that says why not.
int writeRight(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
}

} // namespace

qsizetype SqliteFileLimits::longestPath()
{
    // The pager refuses a database whose journal name ("-journal", eight bytes more)
    // would pass the file system layer's limit.
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    return (vfs ? vfs->mxPathname : 512) - 8;
}

std::optional<QString> SqliteFileLimits::pathTooLong(const QString &path)
{
    BuiltPath built;
    const QByteArray encoded = QFile::encodeName(path);
    if (!encoded.startsWith('/'))
        built.append(QFile::encodeName(QDir::currentPath()));
    built.append(encoded);
    // SQLite's own limit holds for each path built on the way, the pager's for the last.
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const qsizetype builtLimit = (vfs ? vfs->mxPathname : 512) - 2;
    if (built.path.size() > longestPath())
        return QStringLiteral("%1 bytes long with its symbolic links followed, past the %2 bytes of path that SQLite "
                              "opens. Give it a shorter path: ~/zentovar may be a symbolic link to a folder nearer "
                              "the root.")
            .arg(built.path.size())
            .arg(longestPath());
    if (built.longest > builtLimit)
        return QStringLiteral("%1 bytes long up to a symbolic link on the way, past the %2 bytes of path that SQLite "
                              "follows. The folders leading to it need a shorter path (a home folder nearer the root).")
            .arg(built.longest)
            .arg(builtLimit);
    return {};
}

QString SqliteFileLimits::writeRefusal(const QSqlDatabase &db, const QString &reason)
{
    if (!reason.contains(QLatin1String("readonly database"), Qt::CaseInsensitive))
        return reason;
    sqlite3 *handle = SqliteHandle::of(db);
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (file == nullptr || *file == '\0')
        return reason;
    const QString path = QFile::decodeName(file);
    const QString folder = QFileInfo(path).absolutePath();
    const int folderRight = writeRight(folder);
    if (folderRight == EROFS)
        return QStringLiteral("the archive %1 is on a file system mounted read-only").arg(QDir::toNativeSeparators(path));
    if (folderRight != 0)
        return QStringLiteral("the folder %1 cannot be written by this user, and SQLite writes its journal there, "
                              "beside the archive; give the user the right to write in it")
            .arg(QDir::toNativeSeparators(folder));
    if (writeRight(path) != 0)
        return QStringLiteral("the archive file %1 cannot be written by this user").arg(QDir::toNativeSeparators(path));
    return reason;
}

} // namespace quintavio
