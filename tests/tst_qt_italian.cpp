// Qt's own texts in Italian whatever the locale: the standard buttons, the file
// dialog's title and labels, the question before a file is replaced. The program's own
// texts stay as written.

#include "app/ProjectDialog.h"
#include "app/QtItalian.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace quintavio;

class TestQtItalian : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A user whose locale is English: the dialogs speak Italian all the same.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!installQtItalian(*QCoreApplication::instance()))
            QSKIP("Qt's Italian translation is not installed (qt6-translations-l10n, scripts/deps.sh)");
    }

    void standardButtons()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sì"));
        QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("No"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Salva"));
    }

    // The notes page's dialogs: Qt's texts translated, the program's own kept.
    void projectDialogs()
    {
        QWidget window;
        ProjectDialog save(ProjectDialog::Kind::Save, &window);
        ProjectDialog open(ProjectDialog::Kind::Open, &window);
        QFileDialog *s = save.dialog();
        QFileDialog *o = open.dialog();
        QCOMPARE(s->labelText(QFileDialog::Reject), QStringLiteral("Annulla"));
        QCOMPARE(s->labelText(QFileDialog::Accept).remove(u'&'), QStringLiteral("Salva"));
        QCOMPARE(o->labelText(QFileDialog::Accept), QStringLiteral("Apri"));
        QCOMPARE(s->labelText(QFileDialog::LookIn), QStringLiteral("Cerca in:"));
        QCOMPARE(s->nameFilters(), QStringList{"Quintavio Project (*.qvp)"});
        s->show();
        QVERIFY(!s->windowTitle().contains(QLatin1String("Save")));
        const auto labels = s->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            QVERIFY2(label->text() != QLatin1String("File &name:") && label->text() != QLatin1String("Files of type:"),
                     qPrintable(label->text()));
        s->hide();
    }
};

QTEST_MAIN(TestQtItalian)
#include "tst_qt_italian.moc"
