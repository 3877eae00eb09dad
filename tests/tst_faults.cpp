// Faults met while the program runs, each ending in a clear error with nothing lost: the
// archive file deleted or made read-only under the running window, the database server
// stopped and started again, and saves (project file, view, picture) that run out of room
// half-way.

#include "app/ControlNames.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/ProjectDialog.h"
#include "app/StatsWindow.h"
#include "app/TableExport.h"
#include "archive/Alias.h"
#include "archive/Archive.h"
#include "desktop/Grabber.h"
#include "notes/ProjectFile.h"
#include "support/DrawTableTest.h"
#include "support/PgTestServer.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quintavio;

namespace {

constexpr int kDraws = 5;

// The PostgreSQL server that the test script started, stopped and started again with
// pg_ctl as the user who owns its data folder. It comes back with the options it ran with
// (pg_ctl keeps them in postmaster.opts), so on the same port.
class PgServer
{
public:
    explicit PgServer(const QString &dataDir)
        : m_data(dataDir)
    {
        // postmaster.opts begins with the server program; pg_ctl sits beside it.
        const QString opts = QString::fromUtf8(test::fileContent(m_data + QStringLiteral("/postmaster.opts")));
        const QString server = opts.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
        if (!server.isEmpty())
            m_pgCtl = QFileInfo(server).dir().filePath(QStringLiteral("pg_ctl"));
        const QFileInfo data(m_data);
        if (data.ownerId() != geteuid())
            m_owner = data.owner();
    }
    ~PgServer()
    {
        if (m_stopped)
            start();
    }
    bool usable() const { return QFileInfo(m_pgCtl).isExecutable(); }

    bool stop()
    {
        m_stopped = pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
        return m_stopped;
    }
    bool start()
    {
        // restart on a stopped server starts it with the options it last ran with.
        const QString log = QFileInfo(m_data).dir().filePath(QStringLiteral("server.log"));
        const bool ok = pgCtl({QStringLiteral("-l"), log, QStringLiteral("-w"), QStringLiteral("-t"),
                               QStringLiteral("30"), QStringLiteral("restart")});
        if (ok)
            m_stopped = false;
        return ok;
    }

private:
    bool pgCtl(QStringList arguments)
    {
        arguments.prepend(m_data);
        arguments.prepend(QStringLiteral("-D"));
        if (m_owner.isEmpty())
            return test::runSucceeds(m_pgCtl, arguments);
        // The server refuses to run as root; the test script made it another user's.
        return test::runSucceeds(QStringLiteral("runuser"),
                                 QStringList{QStringLiteral("-u"), m_owner, QStringLiteral("--"), m_pgCtl} + arguments);
    }

    QString m_data;
    QString m_pgCtl;
    QString m_owner;
    bool m_stopped = false;
};

// A small filesystem of its own, mounted over a temporary folder while it lives.
class SmallDisk
{
public:
    explicit SmallDisk(const char *size)
    {
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        m_mounted = m_dir.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData())
                == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

// A limit on the size of every file this process writes, while it lives. Writing past it
// fails with "File too large" (the signal that would end the process is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};


// The default fixture's ten tables with the draws' dates, as an import leaves them: the
// statistics read only an archive with dates.
std::vector<test::TableContent> datedTables(int draws)
{
    std::vector<test::TableContent> tables = test::defaultTables(draws);
    for (test::TableContent &table : tables) {
        table.createSql = QStringLiteral("CREATE TABLE %1 (ANNO INTEGER, CONCORSO INTEGER, E1 INTEGER, E2 INTEGER, "
                                         "E3 INTEGER, E4 INTEGER, E5 INTEGER, DATA TEXT)");
        for (size_t d = 0; d < table.rows.size(); ++d)
            table.rows[d].push_back(QDate(2000, 1, 3).addDays(qint64(d) * 3).toString(Qt::ISODate));
    }
    return tables;
}

// Another program holding the archive's write lock, as an import does, until release().
class ArchiveLockHolder
{
public:
    explicit ArchiveLockHolder(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~ArchiveLockHolder() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (!QSqlDatabase::contains(kName))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
        m_held = false;
    }

private:
    static inline const QString kName = QStringLiteral("another program");
    bool m_held = false;
};

} // namespace

class TestFaults : public test::DrawTableTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { catchErrorBoxes(); }
    void cleanup()
    {
        ProjectDialog::setAnswerForTests({});
        cleanUp();
    }

    // The archive file deleted, or made read-only, under the running window: moves without
    // a correction go on, a correction is refused with a clear error and stays typed, and
    // the wheel that refused it keeps it for the next move.
    void archiveFileGoneOrReadOnly_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << true
                                 << "Query2 (Cagliari): the archive file \"%1\" was deleted or replaced while the "
                                    "program was running, so the correction cannot be written to it.";
        // Taking the write right from the file alone changes nothing for a program that
        // already holds it open for writing; a read-only folder stops the write, as
        // SQLite needs a journal beside the file.
        QTest::newRow("read-only") << false
                                   << "Query2 (Cagliari): the folder %1 cannot be written by this user, and SQLite writes "
                                      "its journal there, beside the archive; give the user the right to write in it.";
    }

    void archiveFileGoneOrReadOnly()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, message);
        if (!deleted && geteuid() == 0)
            QSKIP("Running as root: file and folder permissions do not stop root's writes (run the test as "
                  "another user to try it)");
        QVERIFY(writeArchive(test::defaultTables(kDraws)));
        const QString path = m_home->archivePath();
        const QString folder = QFileInfo(path).path();
        QVERIFY(openWindow());

        if (deleted) {
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        struct RestoreFolder
        {
            QString folder;
            ~RestoreFolder() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
        } restore{folder};

        // Browsing needs no write.
        click(control::stepBack);
        QCOMPARE(m_errors, QStringList{});
        QVERIFY(shows(kDraws - 2));

        click(control::correction);
        type(6, QStringLiteral("42")); // Cagliari E1
        click(control::stepForward);
        message = message.arg(QDir::toNativeSeparators(deleted ? path : folder));
        QCOMPARE(m_errors, QStringList{message});
        // Cagliari refused, so no wheel moved.
        QVERIFY(shows(kDraws - 2, {1, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(m_window->cell(6)->text(), QStringLiteral("42"));
        QCOMPARE(m_window->cell(7)->text(), test::cellText(2, kDraws - 2, 2));
        QCOMPARE(m_archive->cursor(2).state(), WheelCursor::State::Edit);
        QVERIFY(!m_window->cell(6)->isReadOnly());

        if (deleted) {
            // The next move refuses it again, the typing still in its cell; no new, empty
            // archive takes the deleted one's place.
            m_errors.clear();
            click(control::stepForward);
            QCOMPARE(m_errors.size(), 1);
            QCOMPARE(m_window->cell(6)->text(), QStringLiteral("42"));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        // The write right given back, the next move writes the correction.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        m_errors.clear();
        click(control::lastDraw);
        QCOMPARE(m_errors, QStringList{});
        QCOMPARE(test::readBack(path, QStringLiteral("Cagliari"), kDraws - 2, QStringLiteral("E1")).toInt(), 42);
        QVERIFY(shows(kDraws - 1));
    }

    // The database server stopped under the running window, then started again: browsing
    // goes on, a correction is refused with a clear error and stays typed, and once the
    // server is back the next move writes it over a new connection.
    void serverStoppedAndStartedAgain()
    {
        const QString data = qEnvironmentVariable("QUINTAVIO_PG_DATA");
        if (!test::pgServerAvailable() || data.isEmpty())
            QSKIP("no PostgreSQL server for the tests (QUINTAVIO_PG_DATA unset; scripts/test.sh starts one)");
        PgServer server(data);
        QVERIFY2(server.usable(), "pg_ctl of the running server not found");

        const QStringList sql = test::pgDefaultTablesSql(kDraws);
        QVERIFY(test::psqlSucceeds(QStringLiteral("BEGIN; %1; COMMIT").arg(sql.join(QStringLiteral("; ")))));

        m_home = std::make_unique<test::TempHome>();
        test::usePgDataSource();
        QCOMPARE(describeAlias(), QStringLiteral("ODBC data source zentovar"));
        QVERIFY(openWindow());

        QVERIFY(server.stop());
        click(control::stepBack); // browsing needs no server
        QCOMPARE(m_errors, QStringList{});
        QVERIFY(shows(kDraws - 2));

        click(control::correction);
        type(1, QStringLiteral("11")); // Bari E1
        type(6, QStringLiteral("42")); // Cagliari E1
        click(control::stepForward);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(
                     QStringLiteral("Query1 (bari): the connection to the archive was lost, so the correction was "
                                    "not written: ")),
                 qPrintable(m_errors[0]));
        // No wheel moved: Bari, the first, refused.
        QVERIFY(shows(kDraws - 2, {3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(m_window->cell(1)->text(), QStringLiteral("11"));
        QCOMPARE(m_window->cell(6)->text(), QStringLiteral("42"));
        QCOMPARE(m_archive->cursor(1).state(), WheelCursor::State::Edit);

        QVERIFY(server.start());
        m_errors.clear();
        click(control::stepForward);
        QCOMPARE(m_errors, QStringList{});
        QVERIFY(shows(kDraws - 1));
        bool read = false;
        const QString stored = test::psql(QStringLiteral("SELECT E1 FROM bari WHERE ANNO = %1 AND CONCORSO = %2 UNION ALL "
                                                         "SELECT E1 FROM Cagliari WHERE ANNO = %1 AND CONCORSO = %2")
                                              .arg(test::defaultRow(1, kDraws - 2)[0].toInt())
                                              .arg(test::defaultRow(1, kDraws - 2)[1].toInt()),
                                          &read);
        QVERIFY(read);
        QCOMPARE(stored, QStringLiteral("11\n42"));
    }

    // The statistics window opened while another program holds the archive's lock: it
    // says so; once the lock is gone a correction is written and committed (the archive
    // free for the next import), and the statistics read the archive again.
    void statisticsMetALockedArchive()
    {
        QVERIFY(writeArchive(datedTables(kDraws)));
        const QString path = m_home->archivePath();
        QVERIFY(openWindow());
        StatsWindow *stats = nullptr;
        {
            ArchiveLockHolder other(path);
            QVERIFY(other.held());
            m_window->openStatistics();
            stats = m_window->statsWindow();
            QVERIFY(stats);
            QTRY_VERIFY_WITH_TIMEOUT(!stats->history().problem.isEmpty(), 10000);
            QVERIFY2(stats->history().problem.contains(QLatin1String("locked")), qPrintable(stats->history().problem));
        }
        stats->hide();
        m_window->activateWindow();

        click(control::correction);
        type(6, QStringLiteral("42")); // Cagliari E1 of the last draw
        click(control::stepBack);
        QCOMPARE(m_errors, QStringList{});
        QVERIFY(shows(kDraws - 2));
        // Committed: another connection reads it, and can write to the archive at once.
        QCOMPARE(test::readBack(path, QStringLiteral("Cagliari"), kDraws - 1, QStringLiteral("E1")).toInt(), 42);
        QVERIFY(test::execStatements(path, {QStringLiteral("PRAGMA busy_timeout = 0"), QStringLiteral("BEGIN IMMEDIATE"),
                                            QStringLiteral("COMMIT")}));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));

        // The statistics read again, and count the correction.
        m_window->openStatistics();
        QTRY_VERIFY_WITH_TIMEOUT(stats->history().problem.isEmpty() && !stats->history().draws.empty(), 10000);
        QCOMPARE(int(stats->history().draws.size()), kDraws);
        QCOMPARE(int(stats->history().draws.back().wheels[1].numbers[0]), 42);
    }

    // A correction that cannot have a transaction of its own (one left open on the
    // connection) is refused with the move, as every refused write is; once the
    // connection is free again the next move writes it.
    void correctionRefusedWithoutItsOwnTransaction()
    {
        QVERIFY(writeArchive(test::defaultTables(kDraws)));
        const QString path = m_home->archivePath();
        QVERIFY(openWindow());
        QSqlDatabase db = m_archive->database();
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN")));
        click(control::correction);
        type(6, QStringLiteral("42"));
        click(control::stepBack);
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].startsWith(QStringLiteral("Query2 (Cagliari): ")), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].contains(QLatin1String("not written")), qPrintable(m_errors[0]));
        QVERIFY(shows(kDraws - 1, {1, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(m_window->cell(6)->text(), QStringLiteral("42"));
        QCOMPARE(m_archive->cursor(2).state(), WheelCursor::State::Edit);

        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
        m_errors.clear();
        click(control::stepBack);
        QCOMPARE(m_errors, QStringList{});
        QVERIFY(shows(kDraws - 2));
        QCOMPARE(test::readBack(path, QStringLiteral("Cagliari"), kDraws - 1, QStringLiteral("E1")).toInt(), 42);
    }

    // "Salva" that runs out of room half-way: the previous project file stays whole, no
    // part-written file is left beside it, the notes stay in the notes area, and the error
    // box names the file and the reason.
    void projectSaveFailsHalfWay_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << true << "No space left on device";
        QTest::newRow("file size limit") << false << "File too large";
    }

    void projectSaveFailsHalfWay()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        m_home = std::make_unique<test::TempHome>();
        std::optional<SmallDisk> disk;
        QString folder = m_home->path();
        if (fullDisk) {
            disk.emplace("64k");
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a small filesystem cannot be mounted here (%1)").arg(disk->error())));
            folder = disk->path();
        }
        const QString file = QDir(folder).filePath(QStringLiteral("metodo.qvp"));
        ProjectDialog::setAnswerForTests([file](QFileDialog &) { return std::optional<QString>(file); });

        MainWindow window;
        window.buildControls();
        window.show();
        QTextDocument &notes = *window.notes()->document();
        notes.setPlainText(QStringLiteral("Ambo secco su Bari e Ruota Nazionale"));
        REQUIRE_CONTROL(save, QAbstractButton, window, QLatin1String(control::saveNotesKey));
        save->click();
        QCOMPARE(m_errors, QStringList{});
        const QByteArray previous = test::fileContent(file);
        QVERIFY(previous.contains("Ambo secco"));

        // Notes far larger than the room left: about 200 KB of RTF.
        QString longer;
        for (int i = 0; i < 4000; ++i)
            longer += QStringLiteral("Riga %1: 12 34 56 78 90 ambo terno quaterna\n").arg(i);
        notes.setPlainText(longer);
        const QString typed = notes.toPlainText();
        {
            std::optional<FileSizeLimit> limit;
            if (!fullDisk) {
                limit.emplace(64 * 1024);
                QVERIFY(limit->set());
            }
            save->click();
        }
        QCOMPARE(m_errors.size(), 1);
        const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(file));
        QVERIFY2(m_errors[0].startsWith(prefix), qPrintable(m_errors[0]));
        // The system's own reason, not "Unknown error." from a short write.
        QCOMPARE(m_errors[0], prefix + reason + u'.');
        QCOMPARE(test::fileContent(file), previous);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("metodo.qvp")});
        QCOMPARE(notes.toPlainText(), typed);
    }

    // A view saved as CSV or PDF, and the grabber's picture, on a disk that fills up half-way
    // or past the largest file allowed: the previous file stays whole, nothing is left
    // beside it, and the message names the file and says why (the view's in Italian; the
    // grabber's in the words the notes use).
    void otherSavesFailHalfWay_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("expected"); // %1 the file
        for (const char *suffix : {"csv", "pdf"}) {
            QTest::addRow("%s, full disk", suffix)
                << suffix << true << QStringLiteral("Il file \"%1\" non è stato salvato: il disco è pieno.");
            QTest::addRow("%s, file size limit", suffix)
                << suffix << false
                << QStringLiteral("Il file \"%1\" non è stato salvato: il file supera la dimensione massima consentita.");
        }
        QTest::newRow("bmp, full disk") << "bmp" << true << QStringLiteral("Cannot create file \"%1\". ") + qt_error_string(ENOSPC);
        QTest::newRow("bmp, file size limit") << "bmp" << false << QStringLiteral("Cannot create file \"%1\". ") + qt_error_string(EFBIG);
    }

    void otherSavesFailHalfWay()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, fullDisk);
        QFETCH(QString, expected);
        std::optional<SmallDisk> disk;
        QTemporaryDir plain;
        QString folder = plain.path();
        if (fullDisk) {
            disk.emplace("64k");
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a small filesystem cannot be mounted here (%1)").arg(disk->error())));
            folder = disk->path();
        }
        const QString file = QDir(folder).filePath(QStringLiteral("vista.") + suffix);
        // What each kind of file is written from: a table of a few rows, then of many (far
        // more than 64 KB as CSV or PDF); a small picture, then a large one.
        const auto table = [](int rows) {
            auto model = std::make_unique<QStandardItemModel>(rows, 6);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < 6; ++c)
                    model->setItem(r, c, new QStandardItem(QStringLiteral("%1 Bari %2").arg(r).arg(c * 7919 % 90 + 1)));
            }
            return model;
        };
        const auto save = [&](int size) {
            if (suffix == QLatin1String("csv")) {
                writeTableCsv(*table(size), file);
            } else if (suffix == QLatin1String("pdf")) {
                writeTablePdf(*table(size), QStringLiteral("Ritardatari"), file, false);
            } else {
                QImage picture(size, size, QImage::Format_RGB32);
                picture.fill(Qt::darkGreen);
                writeCapture(picture, file);
            }
        };
        save(10);
        const QByteArray previous = test::fileContent(file);
        QVERIFY(!previous.isEmpty());

        QString message;
        {
            std::optional<FileSizeLimit> limit;
            if (!fullDisk) {
                limit.emplace(64 * 1024);
                QVERIFY(limit->set());
            }
            try {
                save(3000);
            } catch (const Error &error) {
                message = error.message();
            }
        }
        QCOMPARE(message, expected.arg(QDir::toNativeSeparators(file)));
        QCOMPARE(test::fileContent(file), previous);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QFileInfo(file).fileName()});
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
