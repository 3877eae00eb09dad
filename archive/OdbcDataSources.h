#pragma once

#include <QStringList>

namespace quintavio {

// The ODBC data sources that unixODBC itself knows, user and system ones together, as
// its configuration interface (odbcinst) reads them: the same files, the same rules for
// ODBCINI, ODBCSYSINI and the account's home folder, and the same reading of section
// headers as the driver manager that opens them. unixODBC may create an empty user
// odbc.ini while answering.
QStringList odbcDataSourceNames();

// True when unixODBC knows a data source of this name (names match without regard to
// letter case, as the driver manager matches them).
bool odbcDataSourceKnown(const QString &name);

} // namespace quintavio
