// quintavio-archive update, run as a program against web servers this test starts on
// loopback (tests/support/history_server.py, plain and with a self-signed certificate),
// serving zips the test makes with libarchive. Nothing leaves the machine. Each test has
// its own HOME and XDG folders, so no test sees the developer's archive or settings.

#include "support/ArchiveFixture.h"
#include "support/TestFiles.h"
#include "support/ToolRun.h"
#include "tools/HistoryDownload.h"
#include "tools/UpdateFailure.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

using namespace quintavio;
using test::Run;

namespace {

const QString kServerScript = QStringLiteral(QUINTAVIO_HISTORY_SERVER);

// The exit statuses of update, as the manual page lists them.
enum Status { Ok = 0, Failed = 1, Usage = 2, Unreachable = 3, HttpError = 4, TlsRefused = 5,
              CutOff = 6, NotHistoryZip = 7, TooLarge = 8, Malformed = 9 };

const char *const kCodes[] = {"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "RN"};

// The official history text of `draws` Saturdays from 3 January 2026, the ten wheels and
// the national wheel, numbers differing per draw and per wheel.
QByteArray historyText(int draws)
{
    QByteArray text;
    for (int d = 0; d < draws; ++d) {
        const QByteArray date = QDate(2026, 1, 3).addDays(7 * d).toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
        for (int w = 0; w < 11; ++w) {
            text += date + '\t' + kCodes[w];
            for (int p = 0; p < 5; ++p)
                text += '\t' + QByteArray::number((d * 7 + w * 11 + p * 17) % 90 + 1);
            text += '\n';
        }
    }
    return text;
}

// A zip at `path` with the entries named in `entryNames` (separated by '|'), each holding
// `repeat` times the content, written as it streams.
bool writeZip(const QString &path, const QString &entryNames, const QByteArray &content, int repeat = 1)
{
    archive *zip = archive_write_new();
    bool ok = archive_write_set_format_zip(zip) == ARCHIVE_OK
              && archive_write_open_filename(zip, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const QString &entryName : entryNames.split(QLatin1Char('|'))) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, entryName.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, la_int64_t(content.size()) * repeat);
        ok = ok && archive_write_header(zip, entry) == ARCHIVE_OK;
        for (int i = 0; ok && i < repeat; ++i)
            ok = archive_write_data(zip, content.constData(), std::size_t(content.size())) == content.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    return ok;
}

QByteArray fileHash(const QString &path)
{
    if (!QFileInfo::exists(path))
        return "(none)";
    return QCryptographicHash::hash(test::fileContent(path), QCryptographicHash::Sha256).toHex();
}

// A web server of tests/support/history_server.py, stopped with the object.
class HistoryServer
{
public:
    bool start(const QString &folder, const QStringList &tls = {})
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python, QStringList{kServerScript, folder} + tls);
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(20000))
            return false;
        m_port = m_process.readLine().trimmed().toInt();
        return m_port > 0;
    }
    ~HistoryServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace

class TestArchiveUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstUpdateThenUpToDateThenNewer();
    void mergeKeepsCorrections();
    void joinedWheelsToldForDrawsWritten();
    void validatorsAreHeaderText();
    void editedInWalModeAsksInFull();
    void redirectionToHttp();
    void failures_data();
    void failures();
    void wrongUsage_data();
    void wrongUsage();

private:
    Run tool(const QStringList &arguments);
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_http.port()).arg(path); }
    QString serve(const QString &name) const { return m_served.filePath(name); }
    QString archivePath() const { return m_home->filePath(QStringLiteral("zentovar/zentovar.db")); }
    QString validatorsPath() const { return m_home->filePath(QStringLiteral("cache/quintavio/archive-update.conf")); }
    QStringList requests() const;
    int rows(const QString &table);

    QTemporaryDir m_served;
    QTemporaryDir m_certificate;
    HistoryServer m_http;
    HistoryServer m_https;
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestArchiveUpdate::initTestCase()
{
    QVERIFY2(m_http.start(m_served.path()),
             "the test web server did not start (python3 is needed: scripts/deps.sh test)");
    // A certificate that verifies nowhere: self-signed, made now.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QVERIFY2(!openssl.isEmpty(), "openssl is needed to make the test certificate (scripts/deps.sh test)");
    const QString cert = m_certificate.filePath(QStringLiteral("cert.pem"));
    const QString key = m_certificate.filePath(QStringLiteral("key.pem"));
    QProcess make;
    make.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                         QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);
    QVERIFY(m_https.start(m_served.path(), {QStringLiteral("--tls"), cert, key}));

    QVERIFY(writeZip(serve(QStringLiteral("storico.zip")), QStringLiteral("storico.txt"), historyText(6)));
}

void TestArchiveUpdate::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QFile::remove(serve(QStringLiteral("requests.log")));
}

void TestArchiveUpdate::cleanup()
{
    m_home.reset();
}

Run TestArchiveUpdate::tool(const QStringList &arguments)
{
    QProcessEnvironment env = test::homeEnvironment(m_home->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home->filePath(QStringLiteral("cache")));
    for (const char *proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        env.remove(QString::fromLatin1(proxy));
    return test::runTool(QStringList{QStringLiteral("update")} + arguments, env);
}

QStringList TestArchiveUpdate::requests() const
{
    QFile log(serve(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TestArchiveUpdate::rows(const QString &table)
{
    const QVariant count = test::queryValue(archivePath(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return count.isNull() ? -1 : count.toInt();
}

// The address comes from the settings file; the second run asks conditionally and is told
// nothing changed; a newer zip then adds its draws, and its validators replace the old;
// an archive restored from a backup gets the whole file again.
void TestArchiveUpdate::firstUpdateThenUpToDateThenNewer()
{
    QVERIFY(writeZip(serve(QStringLiteral("growing.zip")), QStringLiteral("storico.txt"), historyText(4)));
    QDir().mkpath(m_home->filePath(QStringLiteral("config/quintavio")));
    QFile settings(m_home->filePath(QStringLiteral("config/quintavio/archive.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[update]\nurl = " + url(QStringLiteral("/files/growing.zip")).toUtf8() + "\n");
    settings.close();

    Run run = tool({});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("created now")), qPrintable(run.out));
    QCOMPARE(rows(QStringLiteral("bari")), 4);
    QCOMPARE(rows(QStringLiteral("venezia")), 4);
    QStringList asked = requests();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].startsWith(QStringLiteral("/files/growing.zip if-none-match= if-modified-since= -> 200")),
             qPrintable(asked[0]));

    const QByteArray merged = fileHash(archivePath());
    const QByteArray validators = fileHash(validatorsPath());
    const QString backup = m_home->filePath(QStringLiteral("backup.db"));
    QVERIFY(QFile::copy(archivePath(), backup));
    run = tool({});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QVERIFY2(run.out.contains(QStringLiteral("up to date")), qPrintable(run.out));
    asked = requests();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[1].contains(QRegularExpression(QStringLiteral("if-none-match=\"[0-9a-f]+\" if-modified-since=\\w{3}, .* GMT -> 304"))),
             qPrintable(asked[1]));
    QCOMPARE(fileHash(archivePath()), merged);
    QCOMPARE(fileHash(validatorsPath()), validators);

    QVERIFY(writeZip(serve(QStringLiteral("growing.zip")), QStringLiteral("storico.txt"), historyText(6)));
    run = tool({});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(rows(QStringLiteral("bari")), 6);
    QCOMPARE(requests().size(), 3);
    QVERIFY(fileHash(validatorsPath()) != validators);

    // The older archive restored from a backup is not the one the validators belong to:
    // the unchanged file is asked for in full and its two newer draws come back.
    QVERIFY(QFile::remove(archivePath()));
    QVERIFY(QFile::copy(backup, archivePath()));
    QCOMPARE(rows(QStringLiteral("bari")), 4);
    run = tool({});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QVERIFY2(requests().constLast().contains(QStringLiteral("if-none-match= if-modified-since= -> 200")),
             qPrintable(requests().join(QLatin1Char('\n'))));
    QCOMPARE(rows(QStringLiteral("bari")), 6);
    // The address given on the command line wins over the setting.
    run = tool({QStringLiteral("--url"), url(QStringLiteral("/files/missing.zip"))});
    QCOMPARE(run.status, int(HttpError));
}

// A draw the user corrected keeps the user's numbers and the disagreement is listed; with
// --prefer-file the official numbers come back. The national wheel comes along.
void TestArchiveUpdate::mergeKeepsCorrections()
{
    const QString address = url(QStringLiteral("/files/merge.zip"));
    QVERIFY(writeZip(serve(QStringLiteral("merge.zip")), QStringLiteral("storico.txt"), historyText(5)));
    Run run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(rows(QStringLiteral("nazionale")), 5);

    // The second draw of Bari is 8 25 42 59 76; the user makes its first number 1.
    const QString bari = QStringLiteral("SELECT E1, E2 FROM bari WHERE DATA = '2026-01-10'");
    QCOMPARE(test::queryValue(archivePath(), bari).toInt(), 8);
    QVERIFY(test::execStatements(archivePath(), {QStringLiteral("UPDATE bari SET E1 = 1 WHERE DATA = '2026-01-10'")}));
    QCOMPARE(test::queryValue(archivePath(), bari).toInt(), 1);

    QVERIFY(writeZip(serve(QStringLiteral("merge.zip")), QStringLiteral("storico.txt"), historyText(6)));
    run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(rows(QStringLiteral("bari")), 6);
    QCOMPARE(rows(QStringLiteral("nazionale")), 6);
    QCOMPARE(test::queryValue(archivePath(), bari).toInt(), 1);
    QVERIFY2(run.out.contains(QStringLiteral("2026/01/10 Bari: kept 1 25 42 59 76, the file has 8 25 42 59 76")),
             qPrintable(run.out));
    // No option was typed: the summary names none.
    QVERIFY2(run.out.contains(QStringLiteral("draws kept as the archive holds them (as update keeps them unless "
                                             "--prefer-file): 1"))
                 && !run.out.contains(QStringLiteral("--prefer-archive")),
             qPrintable(run.out));

    // Unchanged on the server, yet asked for in full: the archive differs from the file.
    run = tool({QStringLiteral("--url"), address, QStringLiteral("--prefer-file")});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QVERIFY2(requests().constLast().contains(QStringLiteral("if-none-match= if-modified-since= -> 200")),
             qPrintable(requests().join(QLatin1Char('\n'))));
    QCOMPARE(test::queryValue(archivePath(), bari).toInt(), 8);
    QVERIFY2(run.out.contains(QStringLiteral("2026/01/10 Bari: was 1 25 42 59 76, now 8 25 42 59 76")), qPrintable(run.out));
    QCOMPARE(rows(QStringLiteral("bari")), 6);
}

// The official file dates some wheels a day from the rest of their draw, the same ones in
// every download: each join is told by the update that writes its draw, not by every
// update after it.
void TestArchiveUpdate::joinedWheelsToldForDrawsWritten()
{
    // Napoli of the draw of drawDate moved to the next day, after the draw's other lines.
    auto withStrayNapoli = [](const QByteArray &text, const char *drawDate, const char *ownDate) {
        QList<QByteArray> lines = text.split('\n');
        qsizetype napoli = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QByteArray(drawDate) + "\tNA"))
                napoli = i;
            if (lines[i].startsWith(drawDate))
                last = i;
        }
        lines.insert(last + 1, QByteArray(lines[napoli]).replace(drawDate, ownDate));
        lines.removeAt(napoli);
        return lines.join('\n');
    };
    const QString address = url(QStringLiteral("/files/stray.zip"));
    const QByteArray four = withStrayNapoli(historyText(4), "2026/01/10", "2026/01/11");
    QVERIFY(writeZip(serve(QStringLiteral("stray.zip")), QStringLiteral("storico.txt"), four));
    Run run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(run.err.count(QStringLiteral("joined to the draw of")), 1);
    QVERIFY2(run.err.contains(QStringLiteral("Napoli dated 2026/01/11 joined to the draw of 2026/01/10")), qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("keeping their own date: 1")), qPrintable(run.out));

    // Two newer draws, the last with a stray wheel of its own: only that one is told.
    const QByteArray six = withStrayNapoli(withStrayNapoli(historyText(6), "2026/01/10", "2026/01/11"),
                                           "2026/02/07", "2026/02/08");
    QVERIFY(writeZip(serve(QStringLiteral("stray.zip")), QStringLiteral("storico.txt"), six));
    run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(rows(QStringLiteral("napoli")), 6);
    QCOMPARE(run.err.count(QStringLiteral("joined to the draw of")), 1);
    QVERIFY2(run.err.contains(QStringLiteral("Napoli dated 2026/02/08 joined to the draw of 2026/02/07")), qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("keeping their own date: 1")), qPrintable(run.out));

    // The same file again, asked for in full (the validators forgotten): nothing to write,
    // nothing to warn about.
    QVERIFY(QFile::remove(validatorsPath()));
    run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QVERIFY2(requests().constLast().contains(QStringLiteral("-> 200")), qPrintable(requests().join(QLatin1Char('\n'))));
    QVERIFY2(run.out.contains(QStringLiteral("draws added: none")), qPrintable(run.out));
    QVERIFY2(!run.all().contains(QStringLiteral("joined")), qPrintable(run.all()));
}

// A server's ETag and Last-Modified holding a carriage return and a line of its own, or a
// damaged validators file, never put a line into the next request: only valid header text
// is stored and sent.
void TestArchiveUpdate::validatorsAreHeaderText()
{
    const QString crooked = url(QStringLiteral("/cr/storico.zip"));
    Run run = tool({QStringLiteral("--url"), crooked});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    run = tool({QStringLiteral("--url"), crooked});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    QCOMPARE(requests().constLast(), QStringLiteral("/cr/storico.zip if-none-match= if-modified-since= -> 200"));

    const QString plain = url(QStringLiteral("/files/storico.zip"));
    run = tool({QStringLiteral("--url"), plain});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    {
        QSettings stored(validatorsPath(), QSettings::IniFormat);
        QVERIFY(!stored.value(QStringLiteral("etag")).toString().isEmpty());
        stored.setValue(QStringLiteral("etag"), QStringLiteral("\"0\"\r\nX-Injected: file"));
    }
    run = tool({QStringLiteral("--url"), plain});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    // The damaged ETag is dropped, the sound Last-Modified still asks conditionally.
    const QString last = requests().constLast();
    QVERIFY2(last.contains(QRegularExpression(QStringLiteral("^/files/storico.zip if-none-match= if-modified-since=\\w{3}, .* GMT -> 304$"))),
             qPrintable(last));
}

// The validators belong to the draws the archive holds, not to its file: in WAL mode an
// edit leaves the main file's size and times alone, yet the next update asks for the whole
// file and lists the disagreement; a change of journal mode alone changes no draw.
void TestArchiveUpdate::editedInWalModeAsksInFull()
{
    const QString address = url(QStringLiteral("/files/storico.zip"));
    Run run = tool({QStringLiteral("--url"), address});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editor"));
        db.setDatabaseName(archivePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        query.finish();
        run = tool({QStringLiteral("--url"), address});
        QVERIFY2(run.status == Ok, qPrintable(run.all()));
        QVERIFY2(requests().constLast().endsWith(QStringLiteral("-> 304")), qPrintable(requests().join(QLatin1Char('\n'))));

        // Held open, the editor's connection keeps the change in the WAL file.
        QVERIFY(query.exec(QStringLiteral("UPDATE bari SET E1 = 1 WHERE DATA = '2026-01-10'")));
        run = tool({QStringLiteral("--url"), address});
        QVERIFY2(run.status == Ok, qPrintable(run.all()));
        QVERIFY2(requests().constLast().endsWith(QStringLiteral("if-none-match= if-modified-since= -> 200")),
                 qPrintable(requests().join(QLatin1Char('\n'))));
        QVERIFY2(run.out.contains(QStringLiteral("2026/01/10 Bari: kept 1 25 42 59 76, the file has 8 25 42 59 76")),
                 qPrintable(run.out));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("editor"));
}

void TestArchiveUpdate::failures_data()
{
    QTest::addColumn<QString>("served");   // file name served, made by the row
    QTest::addColumn<QString>("address");  // {http}/{https}/{closed} stand for the servers
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QStringList quick{QStringLiteral("--timeout"), QStringLiteral("0.5")};
    QTest::newRow("404") << QString() << "{http}/files/nothing.zip" << QStringList() << int(HttpError)
                         << "answered 404 Not Found";
    QTest::newRow("moved to nowhere") << QString() << "{http}/moved/nothing.zip" << QStringList() << int(HttpError)
                                      << "answered 404 Not Found for {http}/files/nothing.zip.";
    QTest::newRow("connection refused") << QString() << "{closed}/storico.zip" << QStringList() << int(Unreachable)
                                        << "Cannot reach";
    QTest::newRow("no answer") << QString() << "{http}/silent" << quick << int(Unreachable) << "No answer from";
    QTest::newRow("cut off") << QString() << "{http}/cut/storico.zip" << QStringList() << int(CutOff) << "cut off";
    QTest::newRow("stalled") << QString() << "{http}/stall/storico.zip" << quick << int(CutOff) << "stalled";
    // Told at once for what it is, not as a stalled download once the time-out has passed.
    QTest::newRow("header too large") << QString() << "{http}/padded/storico.zip" << QStringList() << int(HttpError)
                                      << "answered with a header that cannot be read";
    QTest::newRow("length below zero") << QString() << "{http}/negative/storico.zip" << QStringList() << int(HttpError)
                                       << "announced a length of \"-5\", which is no number of bytes";
    QTest::newRow("self-signed certificate") << QString() << "{https}/files/storico.zip" << QStringList()
                                             << int(TlsRefused) << "certificate does not verify";
    // The certificate is not to blame when the server never offered one.
    QTest::newRow("https to a plain-HTTP port")
        << QString() << "{https on http}/files/storico.zip" << QStringList() << int(TlsRefused)
        << "The server at 127.0.0.1:{http port} does not answer the secure protocol (TLS) that an https:// address "
           "asks for: is it a plain http:// port?";
    QTest::newRow("not a zip") << "page.zip" << "{http}/files/page.zip" << QStringList() << int(NotHistoryZip)
                               << "it is not a zip";
    QTest::newRow("broken zip") << "broken.zip" << "{http}/files/broken.zip" << QStringList() << int(NotHistoryZip)
                                << "damaged";
    QTest::newRow("no history text") << "readme.zip" << "{http}/files/readme.zip" << QStringList()
                                     << int(NotHistoryZip) << "no storico.txt";
    // Two candidates for the history are ambiguous, whatever their names.
    QTest::newRow("two history texts") << "two.zip" << "{http}/files/two.zip" << QStringList() << int(NotHistoryZip)
                                       << "the zip holds 2 files named storico.txt (storico.txt, vecchio/storico.txt): "
                                          "which one is the history is ambiguous";
    QTest::newRow("two texts") << "texts.zip" << "{http}/files/texts.zip" << QStringList() << int(NotHistoryZip)
                               << "the zip holds no storico.txt and 2 .txt files (a.txt, b.txt): which one is the "
                                  "history is ambiguous";
    QTest::newRow("zip bomb") << "bomb.zip" << "{http}/files/bomb.zip" << QStringList() << int(TooLarge)
                              << "unpacks to more than 64 MiB";
    QTest::newRow("malformed history") << "malformed.zip" << "{http}/files/malformed.zip" << QStringList()
                                       << int(Malformed) << "storico.txt:23: ";
}

// Every failure is told with its own status, and the archive and the remembered
// validators stay exactly as they were.
void TestArchiveUpdate::failures()
{
    QFETCH(QString, served);
    QFETCH(QString, address);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);

    if (served == QLatin1String("page.zip")) {
        QFile page(serve(served));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>The page you asked for has moved.</body></html>\n");
    } else if (served == QLatin1String("broken.zip")) {
        QVERIFY(writeZip(serve(served), QStringLiteral("storico.txt"), historyText(40)));
        QFile zip(serve(served));
        QVERIFY(zip.open(QIODevice::ReadWrite));
        QByteArray bytes = zip.readAll();
        for (qsizetype i = 100; i < 160; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        zip.seek(0);
        zip.write(bytes);
    } else if (served == QLatin1String("two.zip")) {
        QVERIFY(writeZip(serve(served), QStringLiteral("storico.txt|vecchio/storico.txt"), historyText(3)));
    } else if (served == QLatin1String("texts.zip")) {
        QVERIFY(writeZip(serve(served), QStringLiteral("a.txt|b.txt"), historyText(3)));
    } else if (served == QLatin1String("readme.zip")) {
        QVERIFY(writeZip(serve(served), QStringLiteral("LEGGIMI.pdf"), "%PDF-1.4\n"));
    } else if (served == QLatin1String("bomb.zip")) {
        // 65 MiB of history lines that pack into a few hundred kilobytes.
        QVERIFY(writeZip(serve(served), QStringLiteral("storico.txt"), historyText(24).leftJustified(1 << 20, '\n', true), 65));
        QVERIFY(QFileInfo(serve(served)).size() < 1024 * 1024);
    } else if (served == QLatin1String("malformed.zip")) {
        QVERIFY(writeZip(serve(served), QStringLiteral("storico.txt"), historyText(2) + "2026/01/17\tBA\t1\t2\t3\t4\t95\n"));
    }
    QString closedPort;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = QString::number(probe.serverPort());
    }
    address.replace(QStringLiteral("{https on http}"), QStringLiteral("https://127.0.0.1:%1").arg(m_http.port()));
    message.replace(QStringLiteral("{http port}"), QString::number(m_http.port()));
    address.replace(QStringLiteral("{http}"), QStringLiteral("http://127.0.0.1:%1").arg(m_http.port()));
    message.replace(QStringLiteral("{http}"), QStringLiteral("http://127.0.0.1:%1").arg(m_http.port()));
    address.replace(QStringLiteral("{https}"), QStringLiteral("https://127.0.0.1:%1").arg(m_https.port()));
    address.replace(QStringLiteral("{closed}"), QStringLiteral("http://127.0.0.1:") + closedPort);

    // An archive from an earlier update, with its validators remembered.
    Run run = tool({QStringLiteral("--url"), url(QStringLiteral("/files/storico.zip"))});
    QVERIFY2(run.status == Ok, qPrintable(run.all()));
    const QByteArray archive = fileHash(archivePath());
    const QByteArray validators = fileHash(validatorsPath());

    run = tool(QStringList{QStringLiteral("--url"), address} + options);
    QVERIFY2(run.status == status, qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(run.all())));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The message says what became of the archive and what else to try.
    QVERIFY2(run.err.contains(QStringLiteral("The archive was left as it was.")) && run.err.contains(QStringLiteral("--url URL"))
                 && run.err.contains(QStringLiteral("quintavio-archive import FILE")),
             qPrintable(run.err));
    QCOMPARE(fileHash(archivePath()), archive);
    QCOMPARE(fileHash(validatorsPath()), validators);
}

// An https download redirected to http is not followed, and is told as that redirection,
// naming the address it pointed to as never requested, not as the "302 Found" of an
// address the user never typed. Run in this process, whose default TLS configuration
// trusts the test certificate, so that the redirection is reached at all.
void TestArchiveUpdate::redirectionToHttp()
{
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> certificate = QSslCertificate::fromPath(m_certificate.filePath(QStringLiteral("cert.pem")));
    QCOMPARE(certificate.size(), 1);
    trusting.setCaCertificates(certificate);
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(trusting);
    struct Restore
    {
        QSslConfiguration configuration;
        ~Restore() { QSslConfiguration::setDefaultConfiguration(configuration); }
    } restore{before};

    // The trusted server itself serves the history, so only the redirection can fail.
    const QString https = QStringLiteral("https://127.0.0.1:%1").arg(m_https.port());
    QVERIFY(!quintavio::HistoryDownload::get(QUrl(https + QStringLiteral("/files/storico.zip")), {}, 10000, {}).body.isEmpty());

    const QString target = QStringLiteral("http://127.0.0.1:%1/files/storico.zip").arg(m_https.port());
    try {
        quintavio::HistoryDownload::get(QUrl(https + QStringLiteral("/tohttp/storico.zip")), {}, 10000, {});
        QFAIL("the redirection to http was followed");
    } catch (const quintavio::UpdateFailure &failure) {
        QCOMPARE(failure.status(), quintavio::UpdateStatus::HttpError);
        QCOMPARE(failure.message(),
                 QStringLiteral("The download from %1/tohttp/storico.zip was redirected to %2, a plain http:// "
                                "address; a download asked over https never goes on unencrypted, so the redirection "
                                "was not followed. Nothing was downloaded.")
                     .arg(https, target));
    }
    QCOMPARE(requests().constLast(), QStringLiteral("/tohttp/storico.zip if-none-match= if-modified-since= -> 302"));
}

void TestArchiveUpdate::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setting"); // the url setting written first, if any
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("ftp address") << QStringList{"--url", "ftp://example.org/storico.zip"} << QString() << int(Usage)
                                 << "not an https:// or http:// address";
    QTest::newRow("no host") << QStringList{"--url", "https:///storico.zip"} << QString() << int(Usage) << "no host";
    QTest::newRow("timeout not a number") << QStringList{"--timeout", "soon"} << QString() << int(Usage) << "--timeout";
    QTest::newRow("both preferences") << QStringList{"--prefer-file", "--prefer-archive"} << QString() << int(Usage)
                                      << "exclude each other";
    QTest::newRow("a file given") << QStringList{"storico.zip"} << QString() << int(Usage) << "update takes no arguments";
    QTest::newRow("bad setting") << QStringList() << "file:///tmp/storico.zip" << int(Failed) << "archive.conf";
    // Misspelt files, written whole: each unknown part is named and nothing is fetched
    // (not the official address either).
    QTest::newRow("section in capitals") << QStringList() << "[Update]\nurl = http://127.0.0.1:1/x.zip\n" << int(Failed)
                                         << "line 1: unknown section \"[Update]\" (the only one is [update])";
    QTest::newRow("key in capitals") << QStringList() << "# mine\n[update]\nURL = http://127.0.0.1:1/x.zip\n"
                                     << int(Failed) << "line 3: unknown key \"URL\" in [update] (the only one is url)";
    QTest::newRow("colon for equals") << QStringList() << "[update]\nurl: http://127.0.0.1:1/x.zip\n" << int(Failed)
                                      << "line 2: \"url: http://127.0.0.1:1/x.zip\" is no setting written key = value";
    QTest::newRow("key outside any section") << QStringList() << "url = http://127.0.0.1:1/x.zip\n[update]\n"
                                             << int(Failed)
                                             << "line 1: the key \"url\" stands outside any section (write it under "
                                                "[update])";
    // A settings file that cannot be read stops the update; it is not replaced by the
    // official address.
    QTest::newRow("settings unreadable") << QStringList() << "(folder)" << int(Failed)
                                         << "Cannot read the settings file";
}

// Wrong options and a bad setting are refused before anything is asked of a server.
void TestArchiveUpdate::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, setting);
    QFETCH(int, status);
    QFETCH(QString, message);
    if (setting == QLatin1String("(folder)")) {
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("config/quintavio/archive.conf"))));
    } else if (!setting.isEmpty()) {
        QDir().mkpath(m_home->filePath(QStringLiteral("config/quintavio")));
        QFile settings(m_home->filePath(QStringLiteral("config/quintavio/archive.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // A setting of several lines is the whole file; one line is the address.
        settings.write(setting.contains(QLatin1Char('\n')) ? setting.toUtf8() : "[update]\nurl=" + setting.toUtf8() + "\n");
    }
    const Run run = tool(arguments);
    QVERIFY2(run.status == status, qPrintable(run.all()));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(archivePath()));
}

QTEST_GUILESS_MAIN(TestArchiveUpdate)
#include "tst_archive_update.moc"
