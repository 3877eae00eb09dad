#pragma once

#include <QSqlError>
#include <QString>

namespace quintavio {

// Why the database refused a statement, in its own words when it gave any (the server's
// message without Qt's prefix), otherwise Qt's description of the error.
inline QString databaseReason(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace quintavio
