// The archive alone, without a window: every kind of wheel table read in draw order,
// corrections found as they were read, and the numbers a correction may write.

#include "archive/Alias.h"
#include "archive/Archive.h"
#include "archive/SqliteHandle.h"
#include "archive/TableNames.h"
#include "support/ArchiveFixture.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using namespace quintavio;

namespace {

constexpr int kDraws = 4;

// An own connection to the archive file, as another program would have.
class Connection
{
public:
    explicit Connection(const QString &path)
        : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }
    bool exec(const QString &sql)
    {
        QSqlQuery query(database());
        return query.exec(sql);
    }

private:
    QString m_name;
};

// Bari E1..E5 as the cursor shows them.
QStringList bariNumbers(WheelCursor &bari)
{
    QStringList numbers;
    for (const auto &column : numberColumns)
        numbers << bari.displayText(QLatin1String(column));
    return numbers;
}

QStringList numbersOf(const test::Row &row)
{
    QStringList numbers;
    for (size_t i = 2; i < row.size(); ++i)
        numbers << row[i].toString();
    return numbers;
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ArchiveError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// An authorizer that refuses the statements that select from bari, and lets every
// other statement read it (an UPDATE reads the columns of its WHERE too).
int refuseSelectingBari(void *selecting, int action, const char *table, const char *, const char *, const char *)
{
    bool &inSelect = *static_cast<bool *>(selecting);
    if (action == SQLITE_SELECT)
        inSelect = true;
    else if (action == SQLITE_UPDATE || action == SQLITE_INSERT || action == SQLITE_DELETE)
        inSelect = false;
    return action == SQLITE_READ && inSelect && qstricmp(table, "bari") == 0 ? SQLITE_DENY : SQLITE_OK;
}

const QString kPlainTable = QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                           "E3 INTEGER, E4 INTEGER, E5 INTEGER)");

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Archive> m_archive;

    // An archive whose Bari table is made by `bariSql`, opened on its last draw.
    bool openArchive(const QString &bariSql, int draws = kDraws)
    {
        m_home = std::make_unique<test::TempHome>();
        auto tables = test::defaultTables(draws);
        tables[0].createSql = bariSql;
        QString error;
        if (!test::makeArchive(m_home->archivePath(), tables, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        m_connection = std::make_unique<Connection>(m_home->archivePath());
        m_archive = std::make_unique<Archive>(m_connection->database());
        m_archive->open();
        return true;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_archive.reset();
        m_connection.reset();
        m_home.reset();
    }

    void tablesOfEveryKindInDrawOrder_data()
    {
        QTest::addColumn<QString>("bariSql");
        QTest::addColumn<bool>("readFromTheFile"); // each move reads the file, holding no rows
        QTest::newRow("plain") << kPlainTable << true;
        // An integer key is the rowid: read one row at a time like a plain table.
        QTest::newRow("integer primary key")
            << "CREATE TABLE %1 (ID INTEGER PRIMARY KEY, ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
               "E3 INTEGER, E4 INTEGER, E5 INTEGER)"
            << true;
        QTest::newRow("year and draw key")
            << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
               "E5 INTEGER, PRIMARY KEY (ANNO, CONCORSO))"
            << true;
        QTest::newRow("without rowid")
            << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
               "E5 INTEGER, PRIMARY KEY (ANNO, CONCORSO)) WITHOUT ROWID"
            << false;
    }

    void tablesOfEveryKindInDrawOrder()
    {
        QFETCH(QString, bariSql);
        QFETCH(bool, readFromTheFile);
        QVERIFY(openArchive(bariSql));
        WheelCursor &bari = m_archive->cursor(1);
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, kDraws - 1)));
        m_archive->nextDraw(); // at the end: stays
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, kDraws - 1)));
        for (int draw = kDraws - 2; draw >= 0; --draw) {
            m_archive->priorDraw();
            QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, draw)));
        }
        m_archive->priorDraw();
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, 0)));
        m_archive->nextDraw();
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, 1)));
        QCOMPARE(bari.displayText(QStringLiteral("CONCORSO")), QStringLiteral("2"));

        // Straight to a draw by its year and number, or to the last one before it; before
        // every draw, to the first.
        m_archive->goToDraw(2000, 3);
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, 2)));
        m_archive->goToDraw(2001, 1);
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, kDraws - 1)));
        m_archive->goToDraw(1999, 50);
        QCOMPARE(bariNumbers(bari), numbersOf(test::defaultRow(1, 0)));

        // A draw added by another program: a cursor that reads the file finds it at the
        // next move, one that holds the rows it read does not.
        QVERIFY(m_connection->exec(
            QStringLiteral("INSERT INTO bari (ANNO, CONCORSO, E1, E2, E3, E4, E5) VALUES (2001, 1, 1, 2, 3, 4, 5)")));
        m_archive->lastDraw();
        QCOMPARE(bariNumbers(bari) == QStringList({"1", "2", "3", "4", "5"}), readFromTheFile);
    }

    void viewIsReportedWhenOpening()
    {
        m_home = std::make_unique<test::TempHome>();
        auto tables = test::defaultTables(kDraws);
        // Genova's draws kept in another table, with a view of the wheel's name over it.
        tables[3].rows.clear();
        tables[3].createSql = QStringLiteral("CREATE TABLE genova_draws (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, "
                                             "E2 INTEGER, E3 INTEGER, E4 INTEGER, E5 INTEGER)");
        QVERIFY(test::makeArchive(m_home->archivePath(), tables));
        m_connection = std::make_unique<Connection>(m_home->archivePath());
        QVERIFY(m_connection->exec(QStringLiteral("CREATE VIEW genova AS SELECT * FROM genova_draws")));
        Archive archive(m_connection->database());
        QCOMPARE(errorOf([&] { archive.open(); }),
                 QStringLiteral("Query4 (select * from genova): genova is a view, not a table; the draws of each "
                                "wheel must be kept in a table of their own"));
        QCOMPARE(archive.cursor(1).state(), WheelCursor::State::Inactive);
    }

    void correctionOfADrawChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("bariSql");
        QTest::addColumn<QString>("meanwhile"); // what the other program does to the draw
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refuseReading"); // the archive then refuses to read the draw again
        const QString changed = QStringLiteral(
            "Query1 (bari): this draw was changed by another program after it was shown, so the correction was not "
            "written; the draw now shows the archive's numbers beside the ones typed, which the next move writes");
        const QString update = QStringLiteral("UPDATE bari SET E1 = 11, E2 = 12 WHERE CONCORSO = %1").arg(kDraws);
        QTest::newRow("plain") << kPlainTable << update << changed << false;
        QTest::newRow("integer primary key")
            << "CREATE TABLE %1 (ID INTEGER PRIMARY KEY, ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
               "E3 INTEGER, E4 INTEGER, E5 INTEGER)"
            << update << changed << false;
        QTest::newRow("without rowid")
            << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
               "E5 INTEGER, PRIMARY KEY (ANNO, CONCORSO)) WITHOUT ROWID"
            << update << changed << false;
        QTest::newRow("deleted") << kPlainTable << QStringLiteral("DELETE FROM bari WHERE CONCORSO = %1").arg(kDraws)
                                 << QStringLiteral("Query1 (bari): this draw was changed or deleted by another program "
                                                   "after it was shown, so the correction was not written; Esc in a "
                                                   "cell puts back its number")
                                 << false;
        QTest::newRow("without rowid, reading it again refused")
            << "CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, E3 INTEGER, E4 INTEGER, "
               "E5 INTEGER, PRIMARY KEY (ANNO, CONCORSO)) WITHOUT ROWID"
            << update << QStringLiteral("Query1 (select * from bari): access to bari.") << true;
    }

    void correctionOfADrawChangedMeanwhile()
    {
        QFETCH(QString, bariSql);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(bool, refuseReading);
        QVERIFY(openArchive(bariSql));
        WheelCursor &bari = m_archive->cursor(1);
        m_archive->editDraw();
        bari.setFieldText(QStringLiteral("E1"), QStringLiteral("77"));
        // A second window on the same archive writes the draw first.
        QVERIFY(m_connection->exec(meanwhile));
        bool selecting = false;
        sqlite3 *handle = SqliteHandle::of(m_connection->database());
        QVERIFY(handle);
        if (refuseReading)
            sqlite3_set_authorizer(handle, refuseSelectingBari, &selecting);
        const QString error = errorOf([&] { m_archive->lastDraw(); });
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // Nothing overwritten; the typed number kept, still to be written.
        QSqlQuery check(m_connection->database());
        QVERIFY(check.exec(QStringLiteral("SELECT E1 FROM bari WHERE CONCORSO = %1").arg(kDraws)));
        QCOMPARE(check.next() ? check.value(0).toString() : QStringLiteral("deleted"),
                 meanwhile.startsWith(QLatin1String("DELETE")) ? QStringLiteral("deleted") : QStringLiteral("11"));
        QCOMPARE(bari.state(), WheelCursor::State::Edit);
        QCOMPARE(bari.displayText(QStringLiteral("E1")), QStringLiteral("77"));
        if (meanwhile.startsWith(QLatin1String("DELETE")) || refuseReading)
            return;
        // The draw shows what the other program wrote; the next move writes the typed number over it.
        QCOMPARE(bari.displayText(QStringLiteral("E2")), QStringLiteral("12"));
        m_archive->lastDraw();
        QCOMPARE(bari.state(), WheelCursor::State::Browse);
        QVERIFY(check.exec(QStringLiteral("SELECT E1, E2 FROM bari WHERE CONCORSO = %1").arg(kDraws)) && check.next());
        QCOMPARE(check.value(0).toInt(), 77);
        QCOMPARE(check.value(1).toInt(), 12);
    }

    void numbersACorrectionMayWrite_data()
    {
        QTest::addColumn<QString>("typed"); // into E1 of a draw holding 10 20 30 40 50
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("Bari: %1 is not a number a draw can hold (1 to 90), so the correction "
                                             "was not written");
        QTest::newRow("zero") << "0" << range.arg(0);
        QTest::newRow("above 90") << "99" << range.arg(99);
        QTest::newRow("negative") << "-7" << range.arg(-7);
        QTest::newRow("already drawn")
            << "20" << "Bari: 20 appears twice among the wheel's five numbers, so the correction was not written";
        QTest::newRow("1") << "1" << QString();
        QTest::newRow("90") << "90" << QString();
        QTest::newRow("its own number again") << "10" << QString();
        QTest::newRow("one number emptied")
            << "" << "Bari: only 4 of the wheel's five numbers are given; a wheel holds all five, or none when it "
                     "was not drawn, so the correction was not written";
    }

    void numbersACorrectionMayWrite()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        m_home = std::make_unique<test::TempHome>();
        auto tables = test::defaultTables(2);
        tables[0].rows.back() = test::Row{2000, 2, 10, 20, 30, 40, 50};
        QVERIFY(test::makeArchive(m_home->archivePath(), tables));
        m_connection = std::make_unique<Connection>(m_home->archivePath());
        m_archive = std::make_unique<Archive>(m_connection->database());
        m_archive->open();
        WheelCursor &bari = m_archive->cursor(1);
        m_archive->editDraw();
        bari.setFieldText(QStringLiteral("E1"), typed);
        QCOMPARE(errorOf([&] { m_archive->priorDraw(); }), message);
        QCOMPARE(test::readBack(m_home->archivePath(), QStringLiteral("bari"), 1, QStringLiteral("E1")).toString(),
                 message.isEmpty() ? typed : QStringLiteral("10"));
        if (!message.isEmpty()) {
            // Refused: the move stopped on the draw, the typed text kept.
            QCOMPARE(bari.state(), WheelCursor::State::Edit);
            QCOMPARE(bari.displayText(QStringLiteral("E1")), typed);
            QCOMPARE(bari.displayText(QStringLiteral("CONCORSO")), QStringLiteral("2"));
        } else {
            QCOMPARE(bari.displayText(QStringLiteral("CONCORSO")), QStringLiteral("1"));
        }
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
