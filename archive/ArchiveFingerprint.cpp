#include "archive/ArchiveFingerprint.h"

#include "archive/ArchiveTransaction.h"
#include "archive/TableRows.h"
#include "common/Wheels.h"

#include <QCryptographicHash>

namespace quintavio {

QByteArray archiveFingerprint(const QSqlDatabase &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const ArchiveTransaction snapshot(db, ArchiveTransaction::Purpose::Reading);
    const QStringList tables = db.tables(QSql::Tables);
    for (int wheel = 0; wheel < wheelsWithNational; ++wheel) {
        const TableRows table = readTableRows(db, tables, wheel);
        // Each table announced with its state, so that rows cannot shift between tables
        // unnoticed.
        hash.addData(QStringLiteral("%1 %2 %3 %4 %5\n")
                         .arg(table.name)
                         .arg(int(table.exists))
                         .arg(table.missingColumns.join(QLatin1Char(',')))
                         .arg(int(table.hasDates))
                         .arg(table.rows.size())
                         .toUtf8());
        for (const TableRow &row : table.rows) {
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(row.cells.data()), qsizetype(sizeof row.cells)));
            const QString badDate = row.badDate();
            const QByteArray date = badDate.isEmpty() ? row.date.toString(Qt::ISODate).toUtf8() : badDate.toUtf8();
            hash.addData(date + '\n');
        }
    }
    return hash.result().toHex();
}

} // namespace quintavio
