#include "archive/HomeFolder.h"

#include "archive/ArchiveError.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quintavio {

QString homeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("HOME");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);

    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/' && found->pw_dir[1] != '\0')
        return QDir::cleanPath(QFile::decodeName(found->pw_dir));
    throw ArchiveError(QStringLiteral("Cannot find the home folder: HOME is not set, and the password "
                                      "database gives no home folder for this account (user id %1). "
                                      "Set HOME to the folder that holds zentovar/zentovar.db.")
                           .arg(getuid()));
}

} // namespace quintavio
