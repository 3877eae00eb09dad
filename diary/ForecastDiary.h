#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

namespace quintavio {

// One forecast kept in the diary.
struct DiaryEntry
{
    qint64 id = 0;
    QDateTime created;            // UTC
    std::vector<int> numbers;     // as played, ascending
    std::vector<int> wheels;      // wheel indexes; kTutte for the ten
    std::map<int, long long> stakes; // the sorti played (1 to 5) and the stake of each, in cents
    int colpi = 0;
    QDate after;                  // colpo 1 is the first draw dated after this day
    QString note;
};

// The diary of forecasts: an SQLite file in the user's data folder
// ($XDG_DATA_HOME/quintavio/diary.sqlite, by default ~/.local/share/quintavio), never in
// the archive. Every change is one transaction taken at once for writing (BEGIN
// IMMEDIATE), with a busy timeout, so two programs writing together wait for each other
// and lose nothing. A file that is not a sound SQLite diary is named in the Error thrown
// and left untouched.
class ForecastDiary
{
public:
    // The diary's file: the folder is created when missing.
    static QString defaultPath();

    // Opens (creating when missing) the diary at `path`. Throws Error naming the file.
    explicit ForecastDiary(const QString &path = defaultPath());
    ~ForecastDiary();
    ForecastDiary(const ForecastDiary &) = delete;
    ForecastDiary &operator=(const ForecastDiary &) = delete;

    const QString &path() const { return m_path; }

    // Adds the entry and returns its id.
    qint64 add(const DiaryEntry &entry);
    // Removes the entry; false when there is none with this id.
    bool remove(qint64 id);
    // Every entry, by id.
    std::vector<DiaryEntry> entries() const;

private:
    void fail(const QString &what, const QString &reason) const;

    QString m_path;
    QString m_connection;
};

} // namespace quintavio
