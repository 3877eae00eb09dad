// Saving the method notes to a project file and loading them back, with the errors the
// window shows.
#include "notes/ProjectFile.h"
#include "notes/RtfWriter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quintavio;

namespace {

QString message(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

class TestRtfProjectFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void saveThenLoad();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void loadFailureKeepsNotes_data();
    void loadFailureKeepsNotes();
    void rtfAtTheLimits_data();
    void rtfAtTheLimits();
    void plainText_data();
    void plainText();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRtfProjectFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRtfProjectFile::saveThenLoad()
{
    QTextDocument notes;
    notes.setHtml(u"<p align=center><b>Metodo</b> dell'ambo</p><p><span style='color:#ff0000'>è più così</span> 日本</p>"_qs);
    const QString path = m_dir->filePath(u"metodo.qvp"_qs);
    saveProjectFile(path, notes);
    QCOMPARE(test::fileContent(path), writeRtf(notes));

    QTextDocument loaded;
    loaded.setPlainText(u"Scrivi qui la descrizione del tuo metodo"_qs);
    loadProjectFile(path, loaded);
    QCOMPARE(loaded.toPlainText(), notes.toPlainText());
    QCOMPARE(loaded.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(loaded.begin().begin().fragment().charFormat().font().bold());
    QCOMPARE(loaded.lastBlock().begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    // Saving again over the same file replaces it.
    loaded.setPlainText(u"nuovo"_qs);
    saveProjectFile(path, loaded);
    QCOMPARE(test::fileContent(path), writeRtf(loaded));
}

void TestRtfProjectFile::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");      // the file saved, inside the temporary folder
    QTest::addColumn<QString>("protect");   // "folder" or "file" made read-only, or nothing
    QTest::addColumn<QString>("reason");    // part of the system's reason

    QTest::newRow("folder that does not exist") << u"manca/metodo.qvp"_qs << QString() << u"No such file or directory"_qs;
    QTest::newRow("read-only folder") << u"metodo.qvp"_qs << u"folder"_qs << u"ermission denied"_qs;
    QTest::newRow("read-only file") << u"metodo.qvp"_qs << u"file"_qs << u"not writable"_qs;
}

void TestRtfProjectFile::saveFailureKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, protect);
    QFETCH(QString, reason);
    if (!protect.isEmpty() && geteuid() == 0)
        QSKIP("Running as root: file permissions do not stop the save");

    const QString path = m_dir->filePath(name);
    const QByteArray old = "{\\rtf1 vecchio}";
    if (protect.isEmpty()) {
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    } else {
        QVERIFY(test::writeFile(path, old));
        const QString target = protect == u"folder"_qs ? m_dir->path() : path;
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
    }

    QTextDocument notes;
    notes.setPlainText(u"nuovo testo"_qs);
    try {
        saveProjectFile(path, notes);
        QFAIL("the save was reported as done");
    } catch (const Error &e) {
        const QString expected = u"Cannot create file \"%1\". "_qs.arg(path);
        QVERIFY2(message(e).startsWith(expected), e.what());
        QVERIFY2(message(e).contains(reason), e.what());
    }
    if (!protect.isEmpty()) {
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(test::fileContent(path), old);
        // No temporary file is left behind beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"metodo.qvp"_qs});
    }
}

void TestRtfProjectFile::loadFailureKeepsNotes_data()
{
    QTest::addColumn<QByteArray>("content"); // written to the file first, unless "missing"
    QTest::addColumn<QString>("expected");   // the message, %1 standing for the quoted path

    QTest::newRow("missing file") << QByteArray("missing") << u"Cannot open file %1. No such file or directory"_qs;
    QTest::newRow("binary with NUL bytes") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                           << u"Failed to load stream: %1 is neither RTF nor text"_qs;
    QTest::newRow("RTF cut short inside binary data")
        << QByteArray("{\\rtf1 a{\\pict\\bin900 \x01\x02\0\x03", 26) << u"Failed to load stream: %1 is neither RTF nor text"_qs;
    QTest::newRow("too large") << QByteArray("large") << u"Failed to load stream: %1 is larger than 64 MB"_qs;
    // Not regular files: refused at once, never read or waited on.
    QTest::newRow("named pipe") << QByteArray("fifo") << u"Cannot open file %1. It is a named pipe, not a file of notes"_qs;
    QTest::newRow("device") << QByteArray("/dev/zero") << u"Cannot open file %1. It is a device, not a file of notes"_qs;
    QTest::newRow("folder") << QByteArray("folder") << u"Cannot open file %1. It is a folder, not a file of notes"_qs;
    // Longer than the notes take: 25,001 lines of text, one paragraph of 4,000,001
    // characters, and RTF of 25,001 paragraphs.
    QTest::newRow("too many lines")
        << QByteArray("riga\n").repeated(MaxNotesParagraphs)
        << u"Failed to load stream: %1 is too long for the notes (25001 paragraphs, 125000 characters; "
           "the notes take at most 25000 paragraphs and 4000000 characters)"_qs;
    QTest::newRow("too many characters")
        << QByteArray(MaxNotesCharacters + 1, 'x')
        << u"Failed to load stream: %1 is too long for the notes (1 paragraphs, 4000001 characters; "
           "the notes take at most 25000 paragraphs and 4000000 characters)"_qs;
    QTest::newRow("RTF of too many paragraphs")
        << "{\\rtf1\\ansi " + QByteArray("metodo\\par ").repeated(MaxNotesParagraphs) + "fine}"
        << u"Failed to load stream: %1 is too long for the notes (25001 paragraphs, 175004 characters; "
           "the notes take at most 25000 paragraphs and 4000000 characters)"_qs;
}

void TestRtfProjectFile::loadFailureKeepsNotes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QString path = m_dir->filePath(u"metodo.qvp"_qs);
    if (content.startsWith("/dev/")) {
        path = QString::fromLatin1(content);
    } else if (content == "folder") {
        QVERIFY(QDir(m_dir->path()).mkdir(u"metodo.qvp"_qs));
    } else if (content == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content == "large") {
        // A sparse file of 200 MB: refused without reading it into memory.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(200) * 1024 * 1024));
    } else if (content != "missing") {
        QVERIFY(test::writeFile(path, content));
    }

    QTextDocument notes;
    notes.setHtml(u"<b>appunti</b> da tenere"_qs);
    const QString before = notes.toHtml();

    // A load that waits on a named pipe would hang the window for good: should it wait,
    // a watchdog opens the pipe's other end after a minute, so that the test ends and
    // fails instead of hanging.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(60), [&] { return done; }) && content == "fifo") {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    QString thrown;
    try {
        loadProjectFile(path, notes);
    } catch (const Error &e) {
        thrown = message(e);
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    QCOMPARE(thrown, expected.arg(u'"' + path + u'"'));
    QCOMPARE(notes.toHtml(), before);
}

void TestRtfProjectFile::rtfAtTheLimits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("paragraphs"); // as the notes count them
    QTest::addColumn<int>("characters");
    QTest::addColumn<bool>("fits");

    QTest::newRow("25,000 paragraphs") << "{\\rtf1\\ansi " + QByteArray("metodo\\par ").repeated(MaxNotesParagraphs - 1) + "fine}"
                                       << MaxNotesParagraphs << (MaxNotesParagraphs - 1) * 7 + 4 << true;
    // "a", a line break, "b", a paragraph separator (a line break in the notes), "c", the
    // paragraph's end, then x up to the limit or one past it.
    const QByteArray breaks = "{\\rtf1\\ansi a\\line b\\u8233?c\\par ";
    QTest::newRow("4,000,000 characters with line breaks")
        << breaks + QByteArray(MaxNotesCharacters - 6, 'x') + "}" << 2 << MaxNotesCharacters << true;
    QTest::newRow("one character more")
        << breaks + QByteArray(MaxNotesCharacters - 5, 'x') + "}" << 2 << MaxNotesCharacters + 1 << false;
}

// RTF right at the limits is loaded, one character past them refused, each counted as the
// notes count their paragraphs and characters.
void TestRtfProjectFile::rtfAtTheLimits()
{
    QFETCH(QByteArray, content);
    QFETCH(int, paragraphs);
    QFETCH(int, characters);
    QFETCH(bool, fits);
    const QString path = m_dir->filePath(u"metodo.qvp"_qs);
    QVERIFY(test::writeFile(path, content));
    QTextDocument notes;
    notes.setPlainText(u"appunti"_qs);
    try {
        loadProjectFile(path, notes);
        QVERIFY2(fits, "loaded notes longer than the notes take");
        QCOMPARE(notes.blockCount(), paragraphs);
        QCOMPARE(notes.characterCount() - 1, characters);
    } catch (const Error &e) {
        QVERIFY2(!fits, e.what());
        QVERIFY2(message(e).contains(u"(%1 paragraphs, %2 characters;"_qs.arg(paragraphs).arg(characters)), e.what());
        QCOMPARE(notes.toPlainText(), u"appunti"_qs);
    }
}

void TestRtfProjectFile::plainText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("Città: Bari\nambo 12-34 → sì") << u"Città: Bari\nambo 12-34 → sì"_qs;
    QTest::newRow("UTF-8 with BOM and CRLF") << QByteArray("\xEF\xBB\xBFuno\r\ndue\r\n") << u"uno\ndue\n"_qs;
    QTest::newRow("Windows-1252") << QByteArray("Perch\xe8 cos\xec? \x80 5\rfine") << u"Perchè così? € 5\nfine"_qs;
    QTest::newRow("text that mentions RTF") << QByteArray("Note: {\\rtf1 is how RTF starts") << u"Note: {\\rtf1 is how RTF starts"_qs;
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestRtfProjectFile::plainText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    const QString path = m_dir->filePath(u"note.txt"_qs);
    QVERIFY(test::writeFile(path, content));
    QTextDocument notes;
    notes.setHtml(u"<b>vecchio</b>"_qs);
    loadProjectFile(path, notes);
    QCOMPARE(notes.toPlainText(), text);
    // Unformatted: nothing is left of the old bold text.
    if (!text.isEmpty())
        QVERIFY(!notes.begin().begin().fragment().charFormat().font().bold());
}

QTEST_MAIN(TestRtfProjectFile)
#include "tst_rtfprojectfile.moc"
