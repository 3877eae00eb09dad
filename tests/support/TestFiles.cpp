/*
 * Moves whole files as raw bytes, without translating line ends; the local QFile closes the file
 * on return.
 */
#include "support/TestFiles.h"

#include <QFile>

namespace quintavio::test {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quintavio::test
