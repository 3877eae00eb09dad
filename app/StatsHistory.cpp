#include "app/StatsHistory.h"

#include "archive/Alias.h"
#include "archive/ArchiveHistory.h"
#include "archive/DemoArchiveMark.h"
#include "archive/OwnConnection.h"
#include "archive/TableNames.h"
#include "common/DrawRules.h"
#include "stats/IndexedHistory.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <algorithm>

namespace quintavio {

namespace {

// Thrown through a reading from its progress when the loader stops it.
struct ReadingStopped
{
};

} // namespace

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

StatsHistory readStatsHistory(const QSqlDatabase &db, const HistoryProgress &progress)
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
        ArchiveHistory read = readArchiveHistory(db, [&](int tablesRead, int tables) {
            if (progress)
                progress(QStringLiteral("Lettura dello storico dall'archivio: %1 ruote lette su %2…").arg(tablesRead).arg(tables));
        });
        history.draws = std::move(read.draws);
        history.hasNationalWheel = read.hasNationalWheel;
    } catch (const ArchiveError &error) {
        history.problem = QStringLiteral("Lo storico non si può leggere dall'archivio: %1").arg(QString::fromUtf8(error.what()));
    }
    return history;
}

StatsHistory readStatsHistoryApart(const QString &connectionName, const HistoryProgress &progress)
{
    StatsHistory history;
    try {
        const OwnConnection own(connectionName, QStringLiteral("statistiche"));
        history = readStatsHistory(own.database(), progress);
    } catch (const ArchiveError &error) {
        history.problem = QStringLiteral("Lo storico non si può leggere dall'archivio: %1").arg(QString::fromUtf8(error.what()));
    }
    if (progress)
        progress(QStringLiteral("Indicizzazione di %L1 estrazioni…").arg(history.draws.size()));
    history.indexDraws();
    return history;
}

StatsHistoryLoader::StatsHistoryLoader(Reader reader, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
{
}

StatsHistoryLoader::~StatsHistoryLoader()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void StatsHistoryLoader::start()
{
    if (m_reading) {
        m_again = true;
        return;
    }
    if (m_thread.joinable())
        m_thread.join();
    m_reading = true;
    m_again = false;
    m_thread = std::thread([this] { run(); });
}

void StatsHistoryLoader::run()
{
    StatsHistory history;
    const HistoryProgress progress = [this](const QString &step) {
        if (m_stop)
            throw ReadingStopped();
        QMetaObject::invokeMethod(this, [this, step] { Q_EMIT progressed(step); }, Qt::QueuedConnection);
    };
    try {
        history = m_reader(progress);
    } catch (const ReadingStopped &) {
        return;
    } catch (const std::exception &error) {
        history.problem = QStringLiteral("Lo storico non si può leggere dall'archivio: %1").arg(QString::fromUtf8(error.what()));
        history.indexDraws();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_result = std::move(history);
    }
    m_ended.notify_all();
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

bool StatsHistoryLoader::waitFor(int ms)
{
    if (!m_reading)
        return true;
    {
        std::unique_lock lock(m_mutex);
        if (!m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_result.has_value(); }))
            return false;
    }
    deliver();
    return !m_reading;
}

void StatsHistoryLoader::deliver()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_result)
            return;
        m_delivered = std::move(*m_result);
        m_result.reset();
    }
    if (m_thread.joinable())
        m_thread.join();
    m_reading = false;
    if (m_again) {
        // The archive changed while it was read: what was read is already old.
        start();
        return;
    }
    Q_EMIT read();
}

StatsHistory StatsHistoryLoader::takeHistory()
{
    return std::exchange(m_delivered, StatsHistory());
}

} // namespace quintavio
