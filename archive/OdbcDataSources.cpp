#include "archive/OdbcDataSources.h"

#include <odbcinst.h>

#include <QByteArray>

namespace quintavio {

QStringList odbcDataSourceNames()
{
    // Asked without a section, odbcinst lists the sections of odbc.ini, each ended by a
    // null character; the answer is cut at the buffer's end, so the buffer grows until
    // the whole list fits.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    QByteArray buffer(4096, '\0');
    for (;;) {
        const int length = SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), int(buffer.size()), "odbc.ini");
        if (length < 0)
            return {};
        if (length < buffer.size() - 2)
            break;
        buffer = QByteArray(buffer.size() * 4, '\0');
    }
    QStringList names;
    for (const char *p = buffer.constData(); *p; p += qstrlen(p) + 1) {
        const QString name = QString::fromLocal8Bit(p).trimmed();
        // The driver manager's own defaults are a section of the file, not a source.
        if (!name.isEmpty() && name.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0)
            names << name;
    }
    return names;
}

bool odbcDataSourceKnown(const QString &name)
{
    return odbcDataSourceNames().contains(name, Qt::CaseInsensitive);
}

} // namespace quintavio
