#pragma once

#include <QString>

namespace quintavio {

// The user's home folder: $HOME when it is set and not empty, otherwise the home that
// the password database gives the account (as a login shell would set HOME). Throws
// ArchiveError when there is neither: the archive is never looked for, nor created, at
// the root of the file system.
QString homeFolder();

} // namespace quintavio
