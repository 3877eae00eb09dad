// The notes page's real file dialogs on a real X server with a window manager, used as
// people use them: a full path typed into the name box, the completer's list showing
// the files that match, and Enter. The file is saved or opened, the dialog and its list
// are gone, and the next click reaches the window.

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "notes/ProjectFile.h"
#include "support/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace quintavio;

namespace {

// Everything shown on the screen besides the main window.
QStringList otherVisibleWindows(const QWidget &window)
{
    QStringList shown;
    const auto tops = QApplication::topLevelWidgets();
    for (const QWidget *w : tops) {
        if (w != &window && w->isVisible())
            shown << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    }
    return shown;
}

// Keys go where the X server sends them: to the open popup (the completer's list)
// when there is one, otherwise to the widget with the focus.
QWidget *keyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    QStringList m_errors;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display with a window manager (DISPLAY is not set)");
        m_home = std::make_unique<QTemporaryDir>();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home->path()));
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }

    void cleanupTestCase()
    {
        if (!m_oldHome.isNull())
            qputenv("HOME", m_oldHome);
        setErrorBoxHook({});
    }

    void typedPathAndEnter_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("typed");   // after the folder's path
        QTest::addColumn<QString>("chosen");  // the file saved or opened
        // Beside the project files metodo-vecchio.qvp and metodo.qvp and the folder
        // metodo-archivio: typing "metodo" lists all three, and the list is still open at
        // Enter; Salva writes metodo-a.qvp (the default extension added), Apri opens
        // metodo.qvp.
        QTest::newRow("Salva") << QByteArray(control::saveNotesKey) << "metodo-a" << "metodo-a.qvp";
        QTest::newRow("Apri") << QByteArray(control::openNotesKey) << "metodo.qvp" << "metodo.qvp";
    }

    void typedPathAndEnter()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        m_errors.clear();
        QTemporaryDir folder;
        QTextDocument project;
        project.setPlainText(QStringLiteral("ambo 12-34 su Bari"));
        saveProjectFile(folder.filePath(QStringLiteral("metodo.qvp")), project);
        saveProjectFile(folder.filePath(QStringLiteral("metodo-vecchio.qvp")), project);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("metodo-archivio")));

        MainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        REQUIRE_CONTROL(splash, QWidget, window, QLatin1String(control::splashPicture));
        QTest::mouseClick(splash, Qt::LeftButton);
        REQUIRE_CONTROL(pages, QTabWidget, window, QLatin1String(control::pages));
        REQUIRE_CONTROL(notesPage, QWidget, window, control::page(3));
        pages->setCurrentWidget(notesPage);
        window.notes()->setPlainText(QStringLiteral("appunti"));

        bool typedAll = false;
        bool listShown = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameBox);
            QTRY_COMPARE(QApplication::focusWidget(), nameBox);
            nameBox->selectAll();
            const QString path = QDir(folder.path()).filePath(typed);
            // The path up to "metodo", key by key; the list of matching files opens.
            const int stem = int(path.lastIndexOf(QLatin1String("metodo"))) + 6;
            for (const QChar c : path.left(stem))
                QTest::keyClick(keyTarget(), c.toLatin1());
            QTRY_VERIFY(nameBox->completer() && nameBox->completer()->popup()->isVisible());
            listShown = true;
            for (const QChar c : path.mid(stem))
                QTest::keyClick(keyTarget(), c.toLatin1());
            QCOMPARE(nameBox->text(), path);
            QTRY_VERIFY(nameBox->completer()->popup()->isVisible());
            typedAll = true;
            QTest::keyClick(keyTarget(), Qt::Key_Return);
        });
        REQUIRE_CONTROL(key, QAbstractButton, window, QLatin1String(button));
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(typedAll);
        QVERIFY(listShown);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(window.capturePath(), QDir(folder.path()).filePath(chosen) + QStringLiteral(".bmp"));
        if (button == control::openNotesKey)
            QCOMPARE(window.notes()->toPlainText(), QStringLiteral("ambo 12-34 su Bari"));
        else
            QVERIFY(QFileInfo::exists(folder.filePath(chosen)));

        // Nothing of the dialog stays on the screen, and the next click reaches the window.
        QApplication::processEvents();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(otherVisibleWindows(window), QStringList());
        REQUIRE_CONTROL(onTop, QCheckBox, window, QLatin1String(control::stayOnTop));
        const bool before = onTop->isChecked();
        QTest::mouseClick(onTop, Qt::LeftButton);
        QCOMPARE(onTop->isChecked(), !before);
    }
};

int main(int argc, char **argv)
{
    // Without an X display the test starts on the offscreen platform and every case
    // skips, where the X platform would abort the program.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestFileDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_file_dialogs.moc"
