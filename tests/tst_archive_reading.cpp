// The archive read into the statistics' history and by the check: one state of the
// archive however the tables change meanwhile, every refusal of the database told for what
// it is, and each of the check's findings.

#include "archive/Alias.h"
#include "archive/ArchiveChangeDetector.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveHistory.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"
#include "common/WheelNames.h"
#include "support/ArchiveFixture.h"
#include "support/PgTestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace quintavio;

namespace {

QString tableName(int wheel)
{
    return latin1Text(wheel == nationalWheelIndex ? nationalWheelTable : wheelTables[std::size_t(wheel)]);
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
// CREATE statement of one table (%1 its name), which is left empty.
QString archiveSql(int draws, int specialWheel = -1, const QString &tableSql = {})
{
    QString sql = QStringLiteral("BEGIN;");
    for (int w = 0; w < wheelsWithNational; ++w) {
        const QString create = w == specialWheel ? tableSql
                                                 : QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, "
                                                                  "E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
                                                                  "E5 INTEGER, DATA TEXT);");
        sql += create.arg(tableName(w));
        for (int d = 1; w != specialWheel && d <= draws; ++d)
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
    for (int wheel = 0; wheel < wheelsWithNational; ++wheel)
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

class TestArchiveReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oneStateOfTheArchive_data();
    void oneStateOfTheArchive();
    void refusalsAreErrors_data();
    void refusalsAreErrors();
    void checkOfBrokenTables_data();
    void checkOfBrokenTables();
    void checkOfWheelsDrawn_data();
    void checkOfWheelsDrawn();
    void historyOfWheelsDatedApart();
    void changesSeen_data();
    void changesSeen();
    void historyOfRepeatedWheels();

private:
    QSqlDatabase open();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestArchiveReading::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("zentovar.db"));
}

void TestArchiveReading::cleanup()
{
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    m_dir.reset();
}

QSqlDatabase TestArchiveReading::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
    db.open();
    return db;
}

void TestArchiveReading::oneStateOfTheArchive_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("trigger");
    // WAL lets the writer commit while the reader reads; the rollback journal makes it wait.
    for (bool check : {false, true}) {
        const char *reader = check ? "check" : "history";
        QTest::addRow("%s, wal, after bari", reader) << check << "WAL" << "Cagliari";
        QTest::addRow("%s, wal, before the national wheel", reader) << check << "WAL" << "nazionale";
        QTest::addRow("%s, rollback journal, after bari", reader) << check << "DELETE" << "Cagliari";
    }
}

// An update committing a draw while the statistics read the tables: the history holds the
// archive before the update or after it, never Bari before and Cagliari after.
void TestArchiveReading::oneStateOfTheArchive()
{
    QFETCH(bool, check);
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
        if (check) {
            CheckResult result;
            try {
                result = ArchiveCheck::run(db);
            } catch (const ArchiveError &e) {
                error = QString::fromUtf8(e.what());
            }
            sqlite3_trace_v2(SqliteHandle::of(db), 0, nullptr, nullptr);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(result.findings.isEmpty(), qPrintable(result.findings.join(QLatin1Char('\n'))));
            QCOMPARE(result.draws, 3);
            return;
        }
        history = readOrTell(db, error);
        sqlite3_trace_v2(SqliteHandle::of(db), 0, nullptr, nullptr);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(write.status != -1, "the writer never ran");
    }
    QVERIFY(history.hasNationalWheel);
    QCOMPARE(int(history.draws.size()), 3);
    for (const Draw &draw : history.draws) {
        for (int w = 0; w < wheelsWithNational; ++w)
            QVERIFY2(draw.wheels[std::size_t(w)].drawn, qPrintable(QStringLiteral("draw %1, wheel %2").arg(draw.number).arg(w)));
    }
    // The next reading sees the update whole, when it was let through.
    QString error;
    const int after = int(readOrTell(QSqlDatabase::database(QStringLiteral("reader")), error).draws.size());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(after == 3 || (journal == QLatin1String("WAL") && after == 4));
}

void TestArchiveReading::refusalsAreErrors_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("tableSql");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    for (bool check : {false, true}) {
        const char *reader = check ? "check" : "history";
        QTest::addRow("%s, locked by another program", reader)
            << check << QString() << "lock" << "The archive is locked by another program";
        // The database refuses the read of one table, as a server refuses a user without the right.
        QTest::addRow("%s, read refused", reader)
            << check << QString() << "deny" << "Cannot read the table Cagliari: access to Cagliari.";
    }
    QTest::newRow("table missing") << false << "CREATE TABLE other%1 (ANNO INTEGER);" << QString()
                                   << "The archive lacks the table Cagliari";
    QTest::newRow("column missing") << false << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                       "E3 INTEGER, E4 INTEGER, DATA TEXT);"
                                    << QString() << "The table Cagliari lacks the column(s) E5";
}

void TestArchiveReading::refusalsAreErrors()
{
    QFETCH(bool, check);
    QFETCH(QString, tableSql);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    RawConnection other(m_path);
    QCOMPARE(other.exec(tableSql.isEmpty() ? archiveSql(2) : archiveSql(2, 1, tableSql)), SQLITE_OK);
    if (refusal == QLatin1String("lock"))
        QCOMPARE(other.exec(QStringLiteral("BEGIN EXCLUSIVE;")), SQLITE_OK);
    QSqlDatabase db = open();
    if (refusal == QLatin1String("deny"))
        sqlite3_set_authorizer(SqliteHandle::of(db), denyReadingCagliari, nullptr);
    QString error;
    if (check) {
        try {
            ArchiveCheck::run(db);
        } catch (const ArchiveError &e) {
            error = QString::fromUtf8(e.what());
        }
    } else {
        readOrTell(db, error);
    }
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // Nothing is left open on the connection, that a later write would join.
    QVERIFY(sqlite3_get_autocommit(SqliteHandle::of(db)));
}

void TestArchiveReading::checkOfBrokenTables_data()
{
    QTest::addColumn<int>("wheel");
    QTest::addColumn<QString>("tableSql");
    QTest::addColumn<QString>("finding");
    QTest::newRow("first table missing") << 0 << "CREATE TABLE other%1 (ANNO INTEGER);" << "Bari: the table bari is missing";
    QTest::newRow("first table lacks a column")
        << 0 << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, DATA TEXT);"
        << "Bari: the table bari lacks the column(s) E5";
    QTest::newRow("a later table missing") << 4 << "CREATE TABLE other%1 (ANNO INTEGER);" << "Milano: the table Milano is missing";
    QTest::newRow("national wheel missing") << int(wheelCount) << "CREATE TABLE other%1 (ANNO INTEGER);"
                                            << "Nazionale: the table nazionale is missing (the next import creates it)";
}

// A table missing or short of a column, the first one included, is a finding; the other
// tables are still checked against the first one that can be read.
void TestArchiveReading::checkOfBrokenTables()
{
    QFETCH(int, wheel);
    QFETCH(QString, tableSql);
    QFETCH(QString, finding);
    RawConnection other(m_path);
    QCOMPARE(other.exec(archiveSql(2, wheel, tableSql)), SQLITE_OK);
    QSqlDatabase db = open();
    const CheckResult result = ArchiveCheck::run(db);
    QCOMPARE(result.findings, QStringList{finding});
    QCOMPARE(result.draws, 2);
}

namespace {

// One draw of a fixture: its year, number and date, and the wheels left empty; a wheel in
// `apart` carries that date instead.
struct FixtureDraw
{
    int year, number;
    const char *date;
    std::vector<int> empty;
    std::vector<int> apart = {};
    const char *apartDate = "";
    std::vector<int> bariCopies = {}; // wheels holding Bari's five numbers
};

QString fixtureSql(const std::vector<FixtureDraw> &draws)
{
    QString sql = QStringLiteral("BEGIN;");
    for (int w = 0; w < wheelsWithNational; ++w)
        sql += QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, "
                              "E4 INTEGER, E5 INTEGER, DATA TEXT);")
                   .arg(tableName(w));
    for (const FixtureDraw &draw : draws) {
        for (int w = 0; w < wheelCount; ++w) {
            const bool empty = std::find(draw.empty.begin(), draw.empty.end(), w) != draw.empty.end();
            const bool apart = std::find(draw.apart.begin(), draw.apart.end(), w) != draw.apart.end();
            // Each wheel its own five: 1-5 on Bari, 6-10 on Cagliari...
            const bool copy = std::find(draw.bariCopies.begin(), draw.bariCopies.end(), w) != draw.bariCopies.end();
            const int first = copy ? 1 : 5 * w + 1;
            const QString five =
                QStringLiteral("%1, %2, %3, %4, %5").arg(first).arg(first + 1).arg(first + 2).arg(first + 3).arg(first + 4);
            sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, '%5');")
                       .arg(tableName(w))
                       .arg(draw.year)
                       .arg(draw.number)
                       .arg(empty ? QStringLiteral("NULL, NULL, NULL, NULL, NULL") : five,
                            QLatin1String(apart ? draw.apartDate : draw.date));
        }
    }
    return sql + QStringLiteral("COMMIT;");
}

const std::vector<int> kAllButNapoli{0, 1, 2, 3, 4, 6, 7, 8, 9};

} // namespace

Q_DECLARE_METATYPE(std::vector<FixtureDraw>)

void TestArchiveReading::checkOfWheelsDrawn_data()
{
    QTest::addColumn<std::vector<FixtureDraw>>("draws");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QStringList>("gaps");

    // A wheel empty on a draw of its time is listed as a gap, no fault of the archive's
    // form; one empty before the wheel was first drawn (Cagliari and Genova before July
    // 1939) is not.
    QTest::newRow("gaps listed beside the verdict")
        << std::vector<FixtureDraw>{{1900, 1, "1900-01-06", {1, 3}}, {2021, 1, "2021-01-02", {}}, {2021, 2, "2021-01-05", {0, 7}}}
        << QStringList{} << QStringList{QStringLiteral("2021/01/05 (draw 2/2021): Bari, Roma")};
    // Napoli drawn a day after the rest of its draw: one draw, its wheel dated apart.
    QTest::newRow("a wheel dated a day apart within its draw")
        << std::vector<FixtureDraw>{{1948, 1, "1948-04-24", {}}, {1948, 2, "1948-04-30", {}, {5}, "1948-05-01"}}
        << QStringList{} << QStringList{};
    // The same draw stored as two, as an import of Napoli's own file once left it: the
    // archive is not sound, whatever the gaps say.
    QTest::newRow("one draw stored as two a day apart")
        << std::vector<FixtureDraw>{{1948, 1, "1948-04-24", {}}, {1948, 2, "1948-04-30", {5}}, {1948, 3, "1948-05-01", kAllButNapoli}}
        << QStringList{QStringLiteral("rows 2 and 3: the draws 2/1948 of 1948/04/30 and 3/1948 of 1948/05/01, 1 day(s) "
                                      "apart, have no wheel drawn in both (Napoli only in the second): one draw stored "
                                      "as two")}
        << QStringList{QStringLiteral("1948/04/30 (draw 2/1948): Napoli"),
                       QStringLiteral("1948/05/01 (draw 3/1948): Bari, Cagliari, Firenze, Genova, Milano, Palermo, "
                                      "Roma, Torino, Venezia")};
    // Milano and Napoli with Bari's numbers: one finding naming the three; the war years'
    // gaps listed apart.
    QTest::newRow("same five numbers on three wheels")
        << std::vector<FixtureDraw>{{1946, 1, "1946-09-07", {2}, {}, "", {4, 5}}}
        << QStringList{QStringLiteral("row 1: the draw 1/1946 of 1946/09/07 holds the same five numbers on Bari, Milano, "
                                      "Napoli: one wheel's numbers under two names, read as not drawn until a source "
                                      "gives them")}
        << QStringList{};
    // Two real draws two days apart, a wheel missing from one of them: a gap, not a split.
    QTest::newRow("a gap two days from the draw before")
        << std::vector<FixtureDraw>{{2021, 1, "2021-01-02", {}}, {2021, 2, "2021-01-05", kAllButNapoli}}
        << QStringList{} << QStringList{QStringLiteral("2021/01/05 (draw 2/2021): Bari, Cagliari, Firenze, Genova, "
                                                       "Milano, Palermo, Roma, Torino, Venezia")};
}

// What the check makes of wheels left empty: gaps beside the verdict, or a draw split in
// two, a finding.
void TestArchiveReading::checkOfWheelsDrawn()
{
    QFETCH(std::vector<FixtureDraw>, draws);
    QFETCH(QStringList, findings);
    QFETCH(QStringList, gaps);
    RawConnection other(m_path);
    QCOMPARE(other.exec(fixtureSql(draws)), SQLITE_OK);
    QSqlDatabase db = open();
    const CheckResult result = ArchiveCheck::run(db);
    QCOMPARE(result.findings, findings);
    QCOMPARE(result.gaps, gaps);
}

// The statistics' history keeps the date of a wheel drawn apart from its draw, and only
// of that wheel: the others go with the draw's date.
void TestArchiveReading::historyOfWheelsDatedApart()
{
    RawConnection other(m_path);
    QCOMPARE(other.exec(fixtureSql({{1948, 1, "1948-04-24", {}}, {1948, 2, "1948-04-30", {}, {5}, "1948-05-01"}})),
             SQLITE_OK);
    QString error;
    const ArchiveHistory history = readOrTell(open(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(int(history.draws.size()), 2);
    const Draw &first = history.draws[0];
    const Draw &second = history.draws[1];
    QCOMPARE(second.date, QDate(1948, 4, 30));
    for (int w = 0; w < wheelCount; ++w) {
        QVERIFY(!first.wheels[std::size_t(w)].dateApart.isValid());
        QCOMPARE(first.dateOf(w), QDate(1948, 4, 24));
        QCOMPARE(second.wheels[std::size_t(w)].dateApart.isValid(), w == 5);
        QCOMPARE(second.dateOf(w), w == 5 ? QDate(1948, 5, 1) : QDate(1948, 4, 30));
    }
}

void TestArchiveReading::changesSeen_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

// The detector of changes sees every commit that changes the draws, by another program or
// on the watched connection itself (a correction), and nothing else; on SQLite a lock
// held by a writer makes it say nothing until the commit.
void TestArchiveReading::changesSeen()
{
    QFETCH(bool, server);
    std::unique_ptr<test::TempHome> home;
    QString table = QStringLiteral("Cagliari");
    QSqlDatabase db;
    std::function<bool(const QString &)> other;
    std::unique_ptr<RawConnection> raw;
    if (server) {
        if (!test::pgServerAvailable())
            QSKIP(test::noPgServerReason);
        home = std::make_unique<test::TempHome>();
        test::usePgDataSource();
        QVERIFY(test::psqlSucceeds(test::pgDefaultTablesSql(3).join(QStringLiteral("; "))));
        db = openAlias(QStringLiteral("reader"));
        table = table.toLower();
        other = [](const QString &sql) { return test::psqlSucceeds(sql); };
    } else {
        raw = std::make_unique<RawConnection>(m_path);
        QCOMPARE(raw->exec(archiveSql(3)), SQLITE_OK);
        db = open();
        other = [&raw](const QString &sql) { return raw->exec(sql) == SQLITE_OK; };
    }
    QVERIFY(db.isOpen());
    struct Drop
    {
        bool server;
        ~Drop()
        {
            if (server)
                test::dropPgArchive();
        }
    } drop{server};
    std::optional<ArchiveChangeDetector> detector;
    detector.emplace(db.connectionName());
    QVERIFY(!detector->changedSinceLastLook());

    // Another program imports a draw; then corrects a number.
    QVERIFY(other(QStringLiteral("INSERT INTO %1 (ANNO, CONCORSO, E1, E2, E3, E4, E5) VALUES (2021, 1, 1, 2, 3, 4, 5)")
                      .arg(table)));
    QVERIFY(detector->changedSinceLastLook());
    QVERIFY(!detector->changedSinceLastLook());
    QVERIFY(other(QStringLiteral("UPDATE %1 SET E1 = 6 WHERE ANNO = 2021 AND CONCORSO = 1").arg(table)));
    QVERIFY(detector->changedSinceLastLook());
    // The watched connection corrects a number itself.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE %1 SET E2 = 7 WHERE ANNO = 2021 AND CONCORSO = 1").arg(table)));
    QVERIFY(detector->changedSinceLastLook());
    // A transaction that changes nothing, and one rolled back.
    QVERIFY(other(QStringLiteral("BEGIN; UPDATE %1 SET E3 = 8 WHERE ANNO = 2021; ROLLBACK").arg(table)));
    QVERIFY(!detector->changedSinceLastLook());
    if (server)
        return;
    // A writer holding the lock: nothing said, at once; its commit is seen at the next look.
    QVERIFY(other(QStringLiteral("BEGIN EXCLUSIVE; UPDATE %1 SET E3 = 9 WHERE ANNO = 2021").arg(table)));
    QVERIFY(!detector->changedSinceLastLook());
    QVERIFY(other(QStringLiteral("COMMIT")));
    QVERIFY(detector->changedSinceLastLook());
    detector.reset();
// Wheels of one draw holding the same five numbers are read as not drawn, the others as
// they are.
void TestArchiveReading::historyOfRepeatedWheels()
{
    RawConnection other(m_path);
    QCOMPARE(other.exec(fixtureSql({{1946, 1, "1946-09-07", {}, {}, "", {5}}, {1946, 2, "1946-09-14", {}}})), SQLITE_OK);
    QString error;
    const ArchiveHistory history = readOrTell(open(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(int(history.draws.size()), 2);
    for (int w = 0; w < wheelCount; ++w) {
        QCOMPARE(history.draws[0].drawn(w), w != 0 && w != 5);
        QVERIFY(history.draws[1].drawn(w));
    }
    QCOMPARE(int(history.draws[0].wheels[1].numbers[0]), 6);
}

QTEST_GUILESS_MAIN(TestArchiveReading)
#include "tst_archive_reading.moc"
