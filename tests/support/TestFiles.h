#pragma once

// Test support: files written and read whole.

#include <QByteArray>
#include <QString>

namespace quintavio::test {

// Writes `content` to `path` (replacing the file); false when not all of it was written.
bool writeFile(const QString &path, const QByteArray &content);

// The whole file, or nothing when it cannot be read.
QByteArray fileContent(const QString &path);

} // namespace quintavio::test
