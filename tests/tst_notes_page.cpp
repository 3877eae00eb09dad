// The notes page clicked in the running window: "Salva" and "Apri" with the user's answer
// given to their dialogs, what lands in the project file, what comes back into the notes,
// the capture path each click leaves for the grabber, and the error box when a file cannot
// be written or opened.

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/ProjectDialog.h"
#include "notes/ProjectFile.h"
#include "support/ArchiveFixture.h"
#include "support/Controls.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <optional>

using namespace quintavio;

namespace {

const QString kInitialNotes = QStringLiteral("Scrivi qui la descrizione del tuo metodo");

// What a dialog showed when the user answered it.
struct DialogSeen
{
    QString objectName;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QFileDialog::Options options;
    QStringList nameFilters;
    QString defaultSuffix;
    QString directory;
    QString nameBox;
};

// Plays the user at the dialogs: every dialog that opens takes the next queued answer
// (a typed name, or nothing to cancel) and records what it showed.
class User
{
public:
    User()
    {
        ProjectDialog::setAnswerForTests([this](QFileDialog &dialog) -> std::optional<QString> {
            DialogSeen seen;
            seen.objectName = dialog.objectName();
            seen.acceptMode = dialog.acceptMode();
            seen.fileMode = dialog.fileMode();
            seen.options = dialog.options();
            seen.nameFilters = dialog.nameFilters();
            seen.defaultSuffix = dialog.defaultSuffix();
            seen.directory = dialog.directory().absolutePath();
            if (const auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                seen.nameBox = box->text();
            m_seen.push_back(seen);
            if (m_answers.empty()) {
                m_unexpected = true;
                return std::nullopt;
            }
            const std::optional<QString> answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        setErrorBoxHook([this](const QString &message) { m_errors << message; });
    }
    ~User()
    {
        ProjectDialog::setAnswerForTests({});
        setErrorBoxHook({});
    }
    User(const User &) = delete;
    User &operator=(const User &) = delete;

    void types(const QString &name) { m_answers.emplace_back(name); }
    void cancels() { m_answers.emplace_back(std::nullopt); }

    const QList<DialogSeen> &seen() const { return m_seen; }
    const QStringList &errors() const { return m_errors; }
    bool answeredAll() const { return m_answers.empty() && !m_unexpected; }

private:
    std::deque<std::optional<QString>> m_answers;
    QList<DialogSeen> m_seen;
    QStringList m_errors;
    bool m_unexpected = false;
};

// The window on its notes page, the splash panel clicked away.
void openNotesPage(MainWindow &window)
{
    window.show();
    REQUIRE_CONTROL(splash, QWidget, window, QLatin1String(control::splashPicture));
    QTest::mouseClick(splash, Qt::LeftButton);
    REQUIRE_CONTROL(pages, QTabWidget, window, QLatin1String(control::pages));
    REQUIRE_CONTROL(notesPage, QWidget, window, control::page(3));
    pages->setCurrentWidget(notesPage);
}

bool click(MainWindow &window, const char *button)
{
    auto *key = FIND_CONTROL(QAbstractButton, window, QLatin1String(button));
    if (!key || !key->isVisible())
        return false;
    QTest::mouseClick(key, Qt::LeftButton);
    return true;
}

// The notes as runs of text with the formatting that matters to the user, one block per
// line: "[b]Metodo[/] ambo [i #ff0000]rosso[/]". Neighbouring fragments of the same look
// count as one run, however the document happens to split them.
QString describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString line;
        QString open;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QStringList look;
            if (format.fontWeight() >= QFont::Bold)
                look << QStringLiteral("b");
            if (format.fontItalic())
                look << QStringLiteral("i");
            if (format.fontUnderline())
                look << QStringLiteral("u");
            if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() != Qt::black)
                look << format.foreground().color().name();
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                look << QStringLiteral("bg") + format.background().color().name();
            const QString tag = look.join(QLatin1Char(' '));
            if (tag != open) {
                if (!open.isEmpty())
                    line += QStringLiteral("[/]");
                if (!tag.isEmpty())
                    line += u'[' + tag + u']';
                open = tag;
            }
            line += fragment.text();
        }
        if (!open.isEmpty())
            line += QStringLiteral("[/]");
        if (block.blockFormat().alignment() & Qt::AlignHCenter)
            line = QStringLiteral("<center>") + line;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Notes a user might have pasted in: bold, italic, coloured and highlighted runs and a
// centred line with an accented word.
void writeFormattedNotes(QTextDocument &doc)
{
    doc.clear();
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(0xFF, 0x00, 0x00));
    red.setFontItalic(true);
    QTextCharFormat marked;
    marked.setBackground(QColor(0xFF, 0xFF, 0x00));
    marked.setFontUnderline(true);

    cursor.insertText(QStringLiteral("Metodo"), bold);
    cursor.insertText(QStringLiteral(" delle ruote "), plain);
    cursor.insertText(QStringLiteral("gemelle"), red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, plain);
    cursor.insertText(QStringLiteral("ambo secco su Bari e Città "), plain);
    cursor.insertText(QStringLiteral("{17 - 71}"), marked);
}

} // namespace

class TestNotesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogSettings_data();
    void dialogSettings();
    void dialogsWithoutHome();
    void saveTypedName_data();
    void saveTypedName();
    void saveThenOpen();
    void openPlainText();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void openMissingFile();
    void saveIntoUnwritableFolder();
    void dialogOffersLastName();
    void closingAsksAboutChangedNotes_data();
    void closingAsksAboutChangedNotes();

private:
    std::unique_ptr<test::TempHome> m_home;
    QString documents() const { return m_home->path() + QStringLiteral("/Documents"); }
};

void TestNotesPage::init()
{
    // The dialogs start in the documents folder, ~/Documents where the user's folders
    // (XDG_CONFIG_HOME/user-dirs.dirs) say nothing else: a private home keeps the
    // developer's own out of it.
    m_home = std::make_unique<test::TempHome>();
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir(m_home->path()).exists());
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("Documents")));
}

void TestNotesPage::cleanup()
{
    m_home.reset();
}

void TestNotesPage::dialogSettings_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("folders"); // which folders the home holds
    QTest::addColumn<QString>("start");   // the folder the dialog starts in, in the home

    // The archive's own folder ~/zentovar is never where documents go; the documents folder
    // named in user-dirs.dirs comes before ~/Documents.
    for (const char *button : {control::saveNotesKey, control::openNotesKey}) {
        const QByteArray key(button);
        const char *name = key == control::saveNotesKey ? "Salva" : "Apri";
        QTest::addRow("%s, ~/Documents", name) << key << "Documents zentovar" << "Documents";
        QTest::addRow("%s, no documents folder", name) << key << "zentovar" << "";
        QTest::addRow("%s, user-dirs.dirs", name) << key << "Documents Documenti zentovar" << "Documenti";
    }
}

void TestNotesPage::dialogSettings()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, folders);
    QFETCH(QString, start);
    QVERIFY(QDir(documents()).removeRecursively());
    for (const QString &folder : folders.split(u' '))
        QVERIFY(QDir(m_home->path()).mkpath(folder));
    if (start == QLatin1String("Documenti")) {
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral(".config")));
        QVERIFY(test::writeFile(m_home->path() + QStringLiteral("/.config/user-dirs.dirs"),
                                "XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n"));
    }

    User user;
    user.cancels();
    MainWindow window;
    openNotesPage(window);
    QVERIFY(click(window, button.constData()));
    QVERIFY(user.answeredAll());
    QCOMPARE(user.seen().size(), 1);
    const DialogSeen &seen = user.seen().constFirst();
    const bool save = button == control::saveNotesKey;

    QCOMPARE(seen.objectName, QLatin1String(save ? control::saveDialog : control::openDialog));
    QCOMPARE(seen.acceptMode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // One filter, shown by its name alone, listing the project files.
    QCOMPARE(seen.nameFilters, QStringList{QStringLiteral("Quintavio Project (*.qvp)")});
    QVERIFY(seen.options.testFlag(QFileDialog::HideNameFilterDetails));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("qvp"));
    // Neither demands that the file exist; only the save dialog asks before replacing.
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    QVERIFY(!seen.options.testFlag(QFileDialog::DontConfirmOverwrite));
    // An empty name, never a pattern that Enter would take for a file name.
    QCOMPARE(seen.nameBox, QString());
    QCOMPARE(seen.directory, QDir::cleanPath(m_home->path() + u'/' + start));
}

// Without HOME (a service, "env -i") both dialogs start where a login shell would have
// put HOME, the account's home in the password database, never in the root folder.
void TestNotesPage::dialogsWithoutHome()
{
    const passwd *account = getpwuid(getuid());
    if (!account || !account->pw_dir || !QFileInfo(QFile::decodeName(account->pw_dir)).isDir())
        QSKIP("this account has no home folder in the password database");
    const QString home = QDir::cleanPath(QFile::decodeName(account->pw_dir));
    const QString expected = home;
    qunsetenv("HOME"); // put back by the private home at cleanup
    for (const ProjectDialog::Kind kind : {ProjectDialog::Kind::Save, ProjectDialog::Kind::Open}) {
        QWidget window;
        ProjectDialog dialog(kind, &window);
        const QString start = dialog.dialog()->directory().absolutePath();
        QVERIFY2(!QDir(start).isRoot(), qPrintable(start));
        QCOMPARE(start, expected);
    }
}

void TestNotesPage::saveTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // in ~/Documents

    QTest::newRow("no extension gets .qvp") << QStringLiteral("metodo") << QStringLiteral("metodo.qvp");
    QTest::newRow("own extension kept") << QStringLiteral("note.txt") << QStringLiteral("note.txt");
    QTest::newRow("with .qvp") << QStringLiteral("ruote.qvp") << QStringLiteral("ruote.qvp");
}

void TestNotesPage::saveTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);

    User user;
    user.types(typed);
    MainWindow window;
    openNotesPage(window);
    QVERIFY(window.capturePath().isEmpty());
    QVERIFY(click(window, control::saveNotesKey));
    QVERIFY(user.answeredAll());
    QVERIFY2(user.errors().isEmpty(), qPrintable(user.errors().join(u'\n')));

    const QString file = QDir(documents()).filePath(written);
    QCOMPARE(QDir(documents()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(window.capturePath(), file + QStringLiteral(".bmp"));

    // RTF whatever the extension, holding the notes as they are at start.
    const QByteArray bytes = test::fileContent(file);
    QVERIFY2(bytes.startsWith("{\\rtf1"), bytes.left(40).constData());
    QVERIFY(bytes.contains(kInitialNotes.toLatin1()));
    QTextDocument readBack;
    loadProjectFile(file, readBack);
    QCOMPARE(readBack.toPlainText(), kInitialNotes);
    QCOMPARE(window.notes()->toPlainText(), kInitialNotes);
}

void TestNotesPage::saveThenOpen()
{
    User user;
    MainWindow window;
    openNotesPage(window);
    writeFormattedNotes(*window.notes()->document());
    const QString expected = describe(*window.notes()->document());
    QCOMPARE(expected,
             QStringLiteral("[b]Metodo[/] delle ruote [i #ff0000]gemelle[/]\n"
                            "<center>ambo secco su Bari e Città [u bg#ffff00]{17 - 71}[/]"));

    user.types(QStringLiteral("metodo"));
    QVERIFY(click(window, control::saveNotesKey));
    const QString file = QDir(documents()).filePath(QStringLiteral("metodo.qvp"));
    QVERIFY(QFileInfo(file).isFile());

    // Other notes in between, so that only the file can bring the first ones back; the
    // open dialog is answered with the full name.
    window.notes()->setPlainText(QStringLiteral("altro"));
    user.types(file);
    QVERIFY(click(window, control::openNotesKey));
    QVERIFY(user.answeredAll());
    QVERIFY2(user.errors().isEmpty(), qPrintable(user.errors().join(u'\n')));
    QCOMPARE(describe(*window.notes()->document()), expected);
    QCOMPARE(window.capturePath(), file + QStringLiteral(".bmp"));

    // A second window opening the same file sees the same notes.
    MainWindow other;
    openNotesPage(other);
    user.types(file);
    QVERIFY(click(other, control::openNotesKey));
    QCOMPARE(describe(*other.notes()->document()), expected);
}

void TestNotesPage::openPlainText()
{
    const QString file = QDir(documents()).filePath(QStringLiteral("appunti.txt"));
    QVERIFY(test::writeFile(file, "Ambata 45\r\nsu Napoli e Palermo: capogioco 3 colpi\nfine\r"));

    User user;
    user.types(QStringLiteral("appunti.txt"));
    MainWindow window;
    openNotesPage(window);
    window.notes()->setHtml(QStringLiteral("<b>grassetto</b> da sostituire"));
    QVERIFY(click(window, control::openNotesKey));
    QVERIFY2(user.errors().isEmpty(), qPrintable(user.errors().join(u'\n')));

    QCOMPARE(window.notes()->toPlainText(),
             QStringLiteral("Ambata 45\nsu Napoli e Palermo: capogioco 3 colpi\nfine\n"));
    // Unformatted: nothing of the bold text it replaced is left.
    QVERIFY(!describe(*window.notes()->document()).contains(u'['));
    QCOMPARE(window.capturePath(), file + QStringLiteral(".bmp"));
    QCOMPARE(test::fileContent(file), QByteArray("Ambata 45\r\nsu Napoli e Palermo: capogioco 3 colpi\nfine\r"));
}

void TestNotesPage::cancelChangesNothing_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("savedBefore");

    QTest::newRow("Salva, first dialog of the run") << QByteArray(control::saveNotesKey) << false;
    QTest::newRow("Salva, after a project was saved") << QByteArray(control::saveNotesKey) << true;
    QTest::newRow("Apri, first dialog of the run") << QByteArray(control::openNotesKey) << false;
    QTest::newRow("Apri, after a project was saved") << QByteArray(control::openNotesKey) << true;
}

void TestNotesPage::cancelChangesNothing()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, savedBefore);

    User user;
    MainWindow window;
    openNotesPage(window);
    writeFormattedNotes(*window.notes()->document());
    if (savedBefore) {
        user.types(QStringLiteral("metodo"));
        QVERIFY(click(window, control::saveNotesKey));
        // The notes change after the save, so a load of the saved file would show.
        window.notes()->textCursor().insertText(QStringLiteral("aggiunta "));
    }
    const QString notesBefore = describe(*window.notes()->document());
    const QString captureBefore = window.capturePath();
    const QStringList filesBefore = QDir(documents()).entryList(QDir::Files);
    const QByteArray savedBytes = test::fileContent(QDir(documents()).filePath(QStringLiteral("metodo.qvp")));

    user.cancels();
    QVERIFY(click(window, button.constData()));
    QVERIFY(user.answeredAll());
    QVERIFY(user.errors().isEmpty());
    QCOMPARE(describe(*window.notes()->document()), notesBefore);
    QCOMPARE(window.capturePath(), captureBefore);
    QCOMPARE(QDir(documents()).entryList(QDir::Files), filesBefore);
    QCOMPARE(test::fileContent(QDir(documents()).filePath(QStringLiteral("metodo.qvp"))), savedBytes);
}

void TestNotesPage::openMissingFile()
{
    User user;
    user.types(QStringLiteral("sparito"));
    MainWindow window;
    openNotesPage(window);
    writeFormattedNotes(*window.notes()->document());
    const QString notesBefore = describe(*window.notes()->document());

    QVERIFY(click(window, control::openNotesKey));
    const QString file = QDir(documents()).filePath(QStringLiteral("sparito.qvp"));
    QCOMPARE(user.errors().size(), 1);
    const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(file);
    QVERIFY2(user.errors().constFirst().startsWith(prefix), qPrintable(user.errors().constFirst()));
    QVERIFY2(user.errors().constFirst().size() > prefix.size(), "the reason is missing");
    QCOMPARE(describe(*window.notes()->document()), notesBefore);
    // The capture path follows the name all the same, and nothing was created.
    QCOMPARE(window.capturePath(), file + QStringLiteral(".bmp"));
    QVERIFY(QDir(documents()).entryList(QDir::Files).isEmpty());
}

void TestNotesPage::saveIntoUnwritableFolder()
{
    // The tests run as root, who may write in any folder: a "folder" that is a regular file
    // is one that nobody can write in.
    const QString blocker = QDir(documents()).filePath(QStringLiteral("archivio.qvp"));
    const QByteArray old = "{\\rtf1\\ansi vecchie note\\par}";
    QVERIFY(test::writeFile(blocker, old));

    User user;
    user.types(QStringLiteral("archivio.qvp/metodo"));
    MainWindow window;
    openNotesPage(window);
    writeFormattedNotes(*window.notes()->document());
    const QString notesBefore = describe(*window.notes()->document());

    QVERIFY(click(window, control::saveNotesKey));
    const QString file = blocker + QStringLiteral("/metodo.qvp");
    QCOMPARE(user.errors().size(), 1);
    const QString prefix = QStringLiteral("Cannot create file \"%1\". ").arg(file);
    QVERIFY2(user.errors().constFirst().startsWith(prefix), qPrintable(user.errors().constFirst()));
    QVERIFY2(user.errors().constFirst().size() > prefix.size(), "the reason is missing");
    QCOMPARE(test::fileContent(blocker), old);
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("archivio.qvp")});
    QCOMPARE(describe(*window.notes()->document()), notesBefore);
    QCOMPARE(window.capturePath(), file + QStringLiteral(".bmp"));
}

void TestNotesPage::dialogOffersLastName()
{
    const QString other = m_home->path() + QStringLiteral("/studi");
    QVERIFY(QDir().mkpath(other));

    User user;
    MainWindow window;
    openNotesPage(window);
    user.types(other + QStringLiteral("/metodo"));
    QVERIFY(click(window, control::saveNotesKey));
    user.types(QStringLiteral("metodo.qvp"));
    QVERIFY(click(window, control::saveNotesKey));
    // The open dialog keeps its own memory: first time, it still offers its start.
    user.cancels();
    QVERIFY(click(window, control::openNotesKey));
    user.types(other + QStringLiteral("/metodo.qvp"));
    QVERIFY(click(window, control::openNotesKey));
    user.cancels();
    QVERIFY(click(window, control::openNotesKey));
    QVERIFY(user.answeredAll());
    QVERIFY2(user.errors().isEmpty(), qPrintable(user.errors().join(u'\n')));

    const QList<DialogSeen> &seen = user.seen();
    QCOMPARE(seen.size(), 5);
    // Second "Salva": the folder and name confirmed the first time.
    QCOMPARE(seen.at(1).directory, other);
    QCOMPARE(seen.at(1).nameBox, QStringLiteral("metodo.qvp"));
    // First "Apri": its own start, not what the save dialog was given.
    QCOMPARE(seen.at(2).directory, documents());
    QCOMPARE(seen.at(2).nameBox, QString());
    // A cancelled dialog forgets nothing: it offers the last confirmed name again.
    QCOMPARE(seen.at(4).directory, other);
    QCOMPARE(seen.at(4).nameBox, QStringLiteral("metodo.qvp"));
    QCOMPARE(window.capturePath(), other + QStringLiteral("/metodo.qvp.bmp"));
}

void TestNotesPage::closingAsksAboutChangedNotes_data()
{
    QTest::addColumn<QString>("before");  // "" or what is done to the notes first
    QTest::addColumn<int>("key");         // the key that answers the question
    QTest::addColumn<QString>("saveName"); // typed in the save dialog; empty: cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    QTest::newRow("unchanged") << "" << 0 << "" << false << true;
    QTest::newRow("typed, Annulla") << "type" << int(Qt::Key_Escape) << "" << true << false;
    QTest::newRow("typed, Non salvare") << "type" << int(Qt::Key_N) << "" << true << true;
    QTest::newRow("typed, Salva") << "type" << int(Qt::Key_Return) << "metodo" << true << true;
    QTest::newRow("typed, Salva, dialog cancelled") << "type" << int(Qt::Key_Return) << "" << true << false;
    QTest::newRow("typed, then saved") << "type save" << 0 << "" << false << true;
    QTest::newRow("typed, then opened") << "type open" << 0 << "" << false << true;
}

// Closing the window with notes changed since they were last saved or opened asks first,
// in the real question box, answered by a key as a person would.
void TestNotesPage::closingAsksAboutChangedNotes()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, saveName);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    const QString project = QDir(documents()).filePath(QStringLiteral("metodo.qvp"));
    User user;
    MainWindow window;
    openNotesPage(window);
    if (before.contains(QLatin1String("type"))) {
        window.notes()->setFocus();
        QTest::keyClicks(window.notes(), QStringLiteral("ambo 12-34 "));
    }
    if (before.contains(QLatin1String("save"))) {
        user.types(QStringLiteral("prima"));
        QVERIFY(click(window, control::saveNotesKey));
    }
    if (before.contains(QLatin1String("open"))) {
        QTextDocument other;
        other.setPlainText(QStringLiteral("terzina"));
        saveProjectFile(project, other);
        user.types(project);
        QVERIFY(click(window, control::openNotesKey));
        QCOMPARE(window.notes()->toPlainText(), QStringLiteral("terzina"));
        QVERIFY(QFile::remove(project));
    }
    if (key == Qt::Key_Return)
        saveName.isEmpty() ? user.cancels() : user.types(saveName);
    const QString notes = window.notes()->toPlainText();

    QString title, text;
    QStringList buttons;
    bool questioned = false;
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        questioned = true;
        title = box->windowTitle();
        text = box->text();
        for (const QAbstractButton *button : box->buttons())
            buttons << button->text().remove(u'&');
        QTest::keyClick(box, Qt::Key(key));
        // A key that does not answer leaves the box open: it is cancelled, and the case
        // fails on what was asked and answered.
        QTimer::singleShot(5000, box, [box] { box->done(QMessageBox::Cancel); });
    });
    answer.start(0);
    QCOMPARE(window.close(), closed);
    QCOMPARE(questioned, asked);
    QVERIFY(user.answeredAll());
    QVERIFY2(user.errors().isEmpty(), qPrintable(user.errors().join(u'\n')));
    if (asked) {
        QCOMPARE(title, QStringLiteral("Quintavio 1/2004"));
        QVERIFY2(text.contains(QLatin1String("annotazioni")), qPrintable(text));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Annulla"), QStringLiteral("Non salvare"), QStringLiteral("Salva")}));
    }
    QCOMPARE(window.notes()->toPlainText(), notes);
    QCOMPARE(QFileInfo::exists(project), !saveName.isEmpty());
    if (!saveName.isEmpty()) {
        QTextDocument saved;
        loadProjectFile(project, saved);
        QCOMPARE(saved.toPlainText(), notes);
    }
}

QTEST_MAIN(TestNotesPage)
#include "tst_notes_page.moc"
