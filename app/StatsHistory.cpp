#include "app/StatsHistory.h"

#include "archive/Alias.h"
#include "archive/ArchiveHistory.h"
#include "archive/DemoArchiveMark.h"
#include "archive/TableNames.h"
#include "common/DrawRules.h"
#include "stats/IndexedHistory.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <algorithm>

namespace quintavio {

int StatsHistory::indexOf(int year, int number) const
{
    return m_byYearAndNumber.value(drawKey(year, number), -1);
}

int StatsHistory::lastOnOrBefore(const QDate &date) const
{
    return indexed ? indexed->lastDrawUntil(date) : -1;
}

void StatsHistory::indexDraws()
{
    m_byYearAndNumber.clear();
    m_byYearAndNumber.reserve(qsizetype(draws.size()));
    for (size_t i = 0; i < draws.size(); ++i)
        m_byYearAndNumber.insert(drawKey(draws[i].year, draws[i].number), int(i));
    indexed = std::make_shared<const stats::IndexedHistory>(draws);
}

StatsHistory readStatsHistory(const QSqlDatabase &db)
{
    StatsHistory history;
    history.demo = isDemoArchive(db);
    const QString firstTable = QLatin1String(wheelTables[0]);
    const QSqlRecord columns = db.record(firstTable);
    if (!columns.isEmpty() && columns.indexOf(QLatin1String(dateColumn)) < 0) {
        history.problem = QStringLiteral(
            "L'archivio non ha le date delle estrazioni, che le statistiche leggono. Per aggiungerle importare "
            "di nuovo lo storico: \"quintavio-archive import FILE\" (il file ufficiale dello storico), oppure "
            "\"quintavio-archive update\" che lo scarica. La finestra principale continua a funzionare.");
        return history;
    }
    try {
        ArchiveHistory read = readArchiveHistory(db);
        history.draws = std::move(read.draws);
        history.hasNationalWheel = read.hasNationalWheel;
    } catch (const ArchiveError &error) {
        history.problem = QStringLiteral("Lo storico non si può leggere dall'archivio: %1").arg(QString::fromUtf8(error.what()));
    }
    return history;
}

} // namespace quintavio
