#pragma once

#include "stats/History.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QSqlDatabase;

namespace quintavio::stats {
class IndexedHistory;
}

namespace quintavio {

// The history the statistics window reads its figures from: the archive's draws in
// memory, or, when they cannot be read, what the user can do about it.
struct StatsHistory
{
    stats::History draws;
    // Empty when the draws were read; otherwise, in Italian, why not and what to run.
    QString problem;
    // The archive is the demo one (random draws): the heading says so.
    bool demo = false;
    // The archive holds the national wheel's table (a method may read or play it).
    bool hasNationalWheel = false;
    // The same draws indexed once, so that the state after any draw is read without a
    // pass over the history; made by indexDraws().
    std::shared_ptr<const stats::IndexedHistory> indexed;

    // The draw of a year and number, -1 when the history has none.
    int indexOf(int year, int number) const;
    // The last draw dated on or before `date`, -1 when every draw comes after it.
    int lastOnOrBefore(const QDate &date) const;
    // Builds the index of indexOf() and the indexed history; the loaders call it.
    void indexDraws();

private:
    QHash<qint64, int> m_byYearAndNumber;
};

// What a reading of the history tells as it goes, in Italian ("lette 3 ruote su 11"),
// called on the reading's thread.
using HistoryProgress = std::function<void(const QString &step)>;

// Reads the history of the archive open on `db`: the same reading as the command line's,
// with the demo mark. It does not index it.
StatsHistory readStatsHistory(const QSqlDatabase &db, const HistoryProgress &progress = {});

// Reads and indexes the history on a connection of its own beside the one named
// `connectionName` (the draw table's), so that the reading's transaction never mixes with
// a correction's; callable from any thread. A refusal, a lock held by another program
// among them, is the history's problem, and leaves nothing open.
StatsHistory readStatsHistoryApart(const QString &connectionName, const HistoryProgress &progress = {});

// Reads the history on a thread of its own, so that neither window waits for it: the
// draw table goes on meanwhile, and the reading tells how far it got (progressed). One
// reading at a time; a reading asked for while one is under way follows it, and only the
// later one is delivered.
class StatsHistoryLoader : public QObject
{
    Q_OBJECT

public:
    using Reader = std::function<StatsHistory(const HistoryProgress &)>;

    explicit StatsHistoryLoader(Reader reader, QObject *parent = nullptr);
    // Stops at the next step a reading under way, and waits for it.
    ~StatsHistoryLoader() override;

    // Starts a reading (see above).
    void start();
    bool isReading() const { return m_reading; }
    // Waits up to `ms` milliseconds for the reading under way; when it ends meanwhile its
    // history is delivered (read) before this returns true.
    bool waitFor(int ms);
    // The history of the last reading delivered.
    StatsHistory takeHistory();

Q_SIGNALS:
    // On the window's thread: how far the reading got.
    void progressed(const QString &step);
    // On the window's thread: a reading ended; takeHistory() gives it.
    void read();

private:
    void run();
    void deliver();

    Reader m_reader;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::optional<StatsHistory> m_result; // a reading ended, not yet delivered
    StatsHistory m_delivered;
    bool m_reading = false;
    bool m_again = false;
    std::atomic<bool> m_stop{false};
};

} // namespace quintavio
