#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quintavio {

// Creates the embedded archive (~/zentovar/zentovar.db): it is built in a temporary file
// beside it and renamed into place only when complete. A failed run leaves no file, a
// killed run leaves one that the next run clears, and an archive that appeared meanwhile
// is never replaced. The folder is created when missing, and removed again when the run
// fails.
class SqliteArchiveCreation
{
public:
    SqliteArchiveCreation();
    ~SqliteArchiveCreation();
    SqliteArchiveCreation(const SqliteArchiveCreation &) = delete;
    SqliteArchiveCreation &operator=(const SqliteArchiveCreation &) = delete;

    // The connection to the temporary file. Every query on it must be gone before commit().
    QSqlDatabase database() const;
    // Closes the database, flushes it to disk and renames it to the archive's path.
    void commit();
    QString path() const { return m_path; }

    // Removes what killed runs left beside the archive: temporary files that no running
    // import holds (each run holds an exclusive flock on its own). Returns how many.
    static int clearLeftovers();

private:
    void discard();

    QString m_path;
    QString m_temporary;
    QString m_connection;
    bool m_createdFolder = false;
    bool m_open = false;
    int m_lockFd = -1; // holds the flock on the temporary file while this run uses it
};

} // namespace quintavio
