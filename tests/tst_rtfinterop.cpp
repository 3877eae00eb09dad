// Our project files as other RTF programs read them: LibreOffice converts them to text and
// back to RTF, unrtf prints their text. Skipped where those programs are not installed.
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace quintavio;

namespace {

// Notes with what matters to other readers: Italian accents, characters outside
// Windows-1252, RTF's own special characters, formatting, several paragraphs.
const QString NotesHtml = u"<p>Scrivi qui la descrizione del tuo metodo</p>"
                          "<p><b>Perché</b> è <i>più</i> <u>così</u>: <span style='color:#ff0000'>ambo</span> "
                          "<span style='background-color:#ffff00'>su Bari</span> € 5</p>"
                          "<p align=center>Łódź ł 日本 😀</p>"
                          "<p style='margin-left:40px'>{graffe} e \\barre\\ ; fine</p>"_qs;

QStringList paragraphs(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks;
}

} // namespace

class TestRtfInterop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void libreOfficeText();
    void libreOfficeRtf();
    void unrtfText();

private:
    // Runs soffice on `input`, converting to `format` into `outDir`; the converted file's path.
    QString soffice(const QString &input, const QString &format, const QString &outDir);

    QTemporaryDir m_dir;
    QTextDocument m_notes;
    QString m_file;
};

void TestRtfInterop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFont font(u"MS Sans Serif"_qs);
    font.setPixelSize(11);
    m_notes.setDefaultFont(font);
    m_notes.setHtml(NotesHtml);
    m_file = m_dir.filePath(u"metodo.rtf"_qs);
    QVERIFY(test::writeFile(m_file, writeRtf(m_notes)));
}

QString TestRtfInterop::soffice(const QString &input, const QString &format, const QString &outDir)
{
    const QString program = QStandardPaths::findExecutable(u"soffice"_qs);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own, so that no user's LibreOffice settings or running instance interfere.
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(u"lo-profile"_qs)).toString();
    process.start(program, {u"-env:UserInstallation="_qs + profile, u"--headless"_qs, u"--norestore"_qs,
                            u"--convert-to"_qs, format, u"--outdir"_qs, outDir, input});
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        qWarning("soffice did not finish in time");
        return u"-"_qs;
    }
    qInfo("soffice: %s", process.readAll().trimmed().constData());
    return QDir(outDir).filePath(QFileInfo(input).completeBaseName() + u'.'
                                 + format.section(u':', 0, 0));
}

void TestRtfInterop::libreOfficeText()
{
    const QString out = soffice(m_file, u"txt:Text (encoded):UTF8"_qs, m_dir.filePath(u"txt"_qs));
    if (out.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QString text = QString::fromUtf8(test::fileContent(out));
    QVERIFY2(!text.isEmpty(), qPrintable(u"no text from LibreOffice in "_qs + out));
    if (text.startsWith(u'\uFEFF'))
        text.remove(0, 1);
    text.replace(u"\r\n"_qs, u"\n"_qs);
    if (text.endsWith(u'\n'))
        text.chop(1);
    QCOMPARE(text.split(u'\n'), paragraphs(m_notes));
}

void TestRtfInterop::libreOfficeRtf()
{
    const QString out = soffice(m_file, u"rtf"_qs, m_dir.filePath(u"rtf"_qs));
    if (out.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    const QByteArray rtf = test::fileContent(out);
    QVERIFY2(rtf.startsWith("{\\rtf1"), qPrintable(u"no RTF from LibreOffice in "_qs + out));
    QTextDocument back;
    back.setDefaultFont(m_notes.defaultFont());
    readRtf(rtf, back);
    QCOMPARE(paragraphs(back), paragraphs(m_notes));
}

void TestRtfInterop::unrtfText()
{
    const QString program = QStandardPaths::findExecutable(u"unrtf"_qs);
    if (program.isEmpty())
        QSKIP("unrtf is not installed");
    QProcess process;
    process.start(program, {u"--text"_qs, m_file});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // unrtf prints Latin-1 and a '?' for what it cannot show; it gives the fallback of \uN.
    const QString text = QString::fromLatin1(process.readAllStandardOutput());
    for (const QString &line : {u"Scrivi qui la descrizione del tuo metodo"_qs,
                                u"Perché è più così: ambo su Bari"_qs,
                                u"?ód? ? ?? ??"_qs, u"{graffe} e \\barre\\ ; fine"_qs})
        QVERIFY2(text.contains(line), qPrintable(u"missing: "_qs + line + u"\n--- unrtf printed:\n"_qs + text));
    QVERIFY2(!text.contains(u"\\u"_qs) && !text.contains(u"\\'"_qs), qPrintable(text));
}

QTEST_MAIN(TestRtfInterop)
#include "tst_rtfinterop.moc"
