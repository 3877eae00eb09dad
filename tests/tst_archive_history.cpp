// The archive read into the statistics' history: one state of the archive however the
// tables change meanwhile, and every refusal of the database told for what it is.

#include "archive/Alias.h"
#include "archive/ArchiveHistory.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace quintavio;

namespace {

QString tableName(int wheel)
{
    const std::string_view t = wheel == wheelCount ? nationalWheelTable : wheelTables[std::size_t(wheel)];
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

// Draw d (1-based) of the year 2020 on every wheel, dated a few days apart per draw.
QString insertDraw(int wheel, int d)
{
    return QStringLiteral("INSERT INTO %1 VALUES (2020, %2, %3, %4, %5, %6, %7, '2020-01-%8');")
        .arg(tableName(wheel))
        .arg(d)
        .arg(wheel + 1)
        .arg(wheel + 12)
        .arg(wheel + 24)
        .arg(wheel + 36)
        .arg(d + 60)
        .arg(d * 2, 2, 10, QLatin1Char('0'));
}

// SQL making the eleven tables with `draws` draws on each; `tableSql` replaces the
// CREATE statement of one table (%1 its name).
QString archiveSql(int draws, int specialWheel = -1, const QString &tableSql = {})
{
    QString sql = QStringLiteral("BEGIN;");
    for (int w = 0; w <= wheelCount; ++w) {
        const QString create = w == specialWheel ? tableSql
                                                 : QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, "
                                                                  "E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
                                                                  "E5 INTEGER, DATA TEXT);");
        sql += create.arg(tableName(w));
        for (int d = 1; d <= draws; ++d)
            sql += insertDraw(w, d);
    }
    return sql + QStringLiteral("COMMIT;");
}

// A plain SQLite connection of the test's own, beside the one the reader uses.
class RawConnection
{
public:
    explicit RawConnection(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawConnection() { sqlite3_close(m_handle); }
    int exec(const QString &sql) { return sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_handle = nullptr;
};

// A writer that adds one more draw to all eleven tables in one transaction the first
// time the reader starts a statement on the table of `wheel`.
struct WriterBetweenTables
{
    RawConnection *writer;
    QString trigger;
    int status = -1;
};

int writeOnStatement(unsigned type, void *context, void *statement, void *)
{
    auto *w = static_cast<WriterBetweenTables *>(context);
    if (type != SQLITE_TRACE_STMT || w->status != -1)
        return 0;
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    if (!sql.startsWith(QLatin1String("SELECT ANNO")) || !sql.contains(w->trigger))
        return 0;
    QString write = QStringLiteral("BEGIN;");
    for (int wheel = 0; wheel <= wheelCount; ++wheel)
        write += insertDraw(wheel, 4);
    w->status = w->writer->exec(write + QStringLiteral("COMMIT;"));
    if (w->status != SQLITE_OK)
        w->writer->exec(QStringLiteral("ROLLBACK;"));
    return 0;
}

int denyReadingCagliari(void *, int action, const char *table, const char *, const char *, const char *)
{
    return action == SQLITE_READ && qstrcmp(table, "Cagliari") == 0 ? SQLITE_DENY : SQLITE_OK;
}

// The history read, or the error's message in `error`.
ArchiveHistory readOrTell(const QSqlDatabase &db, QString &error)
{
    try {
        return readArchiveHistory(db);
    } catch (const ArchiveError &e) {
        error = QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestArchiveHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oneStateOfTheArchive_data();
    void oneStateOfTheArchive();
    void refusalsAreErrors_data();
    void refusalsAreErrors();

private:
    QSqlDatabase open();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestArchiveHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("zentovar.db"));
}

void TestArchiveHistory::cleanup()
{
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    m_dir.reset();
}

QSqlDatabase TestArchiveHistory::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    db.open();
    return db;
}

void TestArchiveHistory::oneStateOfTheArchive_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("trigger");
    // WAL lets the writer commit while the reader reads; the rollback journal makes it wait.
    QTest::newRow("wal, after bari") << "WAL" << "Cagliari";
    QTest::newRow("wal, before the national wheel") << "WAL" << "nazionale";
    QTest::newRow("rollback journal, after bari") << "DELETE" << "Cagliari";
}

// An update committing a draw while the statistics read the tables: the history holds the
// archive before the update or after it, never Bari before and Cagliari after.
void TestArchiveHistory::oneStateOfTheArchive()
{
    QFETCH(QString, journal);
    QFETCH(QString, trigger);
    RawConnection writer(m_path);
    QCOMPARE(writer.exec(QStringLiteral("PRAGMA journal_mode=%1;").arg(journal) + archiveSql(3)), SQLITE_OK);
    ArchiveHistory history;
    {
        QSqlDatabase db = open();
        QVERIFY(db.isOpen());
        WriterBetweenTables write{&writer, trigger};
        sqlite3_trace_v2(SqliteHandle::of(db), SQLITE_TRACE_STMT, writeOnStatement, &write);
        QString error;
        history = readOrTell(db, error);
        sqlite3_trace_v2(SqliteHandle::of(db), 0, nullptr, nullptr);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(write.status != -1, "the writer never ran");
    }
    QVERIFY(history.hasNationalWheel);
    QCOMPARE(int(history.draws.size()), 3);
    for (const stats::Draw &draw : history.draws) {
        for (int w = 0; w < stats::kHistoryWheels; ++w)
            QVERIFY2(draw.wheels[std::size_t(w)].drawn, qPrintable(QStringLiteral("draw %1, wheel %2").arg(draw.number).arg(w)));
    }
    // The next reading sees the update whole, when it was let through.
    QString error;
    const int after = int(readOrTell(QSqlDatabase::database(QStringLiteral("reader")), error).draws.size());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(after == 3 || (journal == QLatin1String("WAL") && after == 4));
}

void TestArchiveHistory::refusalsAreErrors_data()
{
    QTest::addColumn<QString>("tableSql");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("locked by another program") << QString() << "lock" << "The archive is locked by another program";
    // The database refuses the read of one table, as a server refuses a user without the right.
    QTest::newRow("read refused") << QString() << "deny" << "Cannot read the table Cagliari: access to Cagliari.";
    QTest::newRow("table missing") << "CREATE TABLE other%1 (ANNO INTEGER);" << QString()
                                   << "The archive lacks the table Cagliari";
    QTest::newRow("column missing") << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                       "E3 INTEGER, E4 INTEGER, DATA TEXT);"
                                    << QString() << "The table Cagliari lacks the column(s) E5";
}

void TestArchiveHistory::refusalsAreErrors()
{
    QFETCH(QString, tableSql);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    RawConnection other(m_path);
    QString sql = tableSql.isEmpty() ? archiveSql(2) : archiveSql(0, 1, tableSql);
    if (!tableSql.isEmpty())
        sql.replace(QLatin1String("INSERT INTO Cagliari"), QLatin1String("INSERT INTO otherCagliari"));
    QCOMPARE(other.exec(sql), SQLITE_OK);
    if (refusal == QLatin1String("lock"))
        QCOMPARE(other.exec(QStringLiteral("BEGIN EXCLUSIVE;")), SQLITE_OK);
    QSqlDatabase db = open();
    if (refusal == QLatin1String("deny"))
        sqlite3_set_authorizer(SqliteHandle::of(db), denyReadingCagliari, nullptr);
    QString error;
    readOrTell(db, error);
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestArchiveHistory)
#include "tst_archive_history.moc"
