// The statistics window as a student meets it, on a small history written by hand: every
// message in Italian (a number refused in the Scheda or the Verifica, a view that cannot
// be saved, an empty archive), amounts written the Italian way whatever the locale, the
// view's keys working again after a date is entered, the save dialog's start, and the
// guide that F1 opens in both windows.

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/ForecastView.h"
#include "app/GuideWindow.h"
#include "app/MainWindow.h"
#include "app/ProjectDialog.h"
#include "app/StatsView.h"
#include "app/StatsWindow.h"
#include "support/ArchiveFixture.h"
#include "support/HandBuiltHistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace quintavio;

namespace {

// Twenty draws three or four days apart from 1 March 2024, every wheel drawn.
StatsHistory smallHistory()
{
    QStringList lines;
    QDate date(2024, 3, 1);
    for (int d = 0; d < 20; ++d) {
        QString line = date.toString(Qt::ISODate);
        const char *codes[] = {"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE"};
        for (int w = 0; w < 10; ++w) {
            line += QStringLiteral(" %1%2").arg(w ? QStringLiteral("| ") : QString(), QLatin1String(codes[w]));
            for (int p = 0; p < 5; ++p)
                line += QStringLiteral(" %1").arg((d * 7 + w * 11 + p * 17) % 90 + 1);
        }
        lines << line;
        date = date.addDays(d % 2 ? 4 : 3);
    }
    StatsHistory history;
    history.draws = test::handBuiltHistory(lines);
    history.indexDraws();
    return history;
}

// Every text the labels of a widget show.
QStringList labelTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

class TestStatsMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<StatsWindow> m_stats;
    QStringList m_errors;

    // The window on the small history, showing its last draw, active.
    StatsWindow *openStats(StatsWindow::HistoryReader reader = [](const HistoryProgress &) { return smallHistory(); })
    {
        m_stats = std::make_unique<StatsWindow>(std::move(reader));
        StatsWindow *stats = m_stats.get();
        connect(stats, &StatsWindow::goToDrawRequested, stats,
                [stats](int year, int number) { stats->showDraw(ShownDraw{year, number, 0}); });
        const stats::History draws = smallHistory().draws;
        stats->showDraw(ShownDraw{draws.back().year, draws.back().number, 0});
        stats->show();
        stats->activateWindow();
        if (!QTest::qWaitForWindowActive(stats))
            return nullptr;
        // The history is read on a thread of its own.
        return QTest::qWaitFor([stats] { return !stats->isReadingHistory(); }, 20000) ? stats : nullptr;
    }

    QLabel *message() const { return m_stats->findChild<QLabel *>(QLatin1String(control::statsMessage)); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("Documents")));
        m_errors.clear();
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }

    void cleanup()
    {
        ProjectDialog::setAnswerForTests({});
        setErrorBoxHook({});
        m_stats.reset();
        m_home.reset();
    }

    // Numbers the libraries refuse in English reach the window in Italian, naming the
    // number; a text that cannot be read at all says how to write one.
    void refusedNumbersInItalian_data()
    {
        QTest::addColumn<StatsWindow::View>("view");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Scheda, 91") << StatsWindow::View::Profile << "91" << "Il numero 91 non è tra 1 e 90.";
        QTest::newRow("Scheda, 0") << StatsWindow::View::Profile << "0" << "Il numero 0 non è tra 1 e 90.";
        QTest::newRow("Scheda, twice") << StatsWindow::View::Profile << "25-25" << "Il numero 25 è scritto due volte.";
        QTest::newRow("Scheda, six numbers") << StatsWindow::View::Profile << "1 2 3 4 5 6" << "6 numeri sono troppi: al massimo 5.";
        QTest::newRow("Scheda, a letter") << StatsWindow::View::Profile << "2x" << "\"2x\" non è un numero da 1 a 90.";
        QTest::newRow("Scheda, two dashes") << StatsWindow::View::Profile << "12--3"
                                            << "\"12--3\" non si legge: scrivere i numeri da 1 a 90 separati da "
                                               "spazi, virgole o trattini.";
        QTest::newRow("Verifica, 91") << StatsWindow::View::Forecast << "2 28 91" << "Il numero 91 non è tra 1 e 90.";
        QTest::newRow("Verifica, twice") << StatsWindow::View::Forecast << "2 2 5" << "Il numero 2 è scritto due volte.";
        QTest::newRow("Verifica, eleven numbers") << StatsWindow::View::Forecast << "1 2 3 4 5 6 7 8 9 10 11"
                                                  << "11 numeri sono troppi: al massimo 10.";
    }

    void refusedNumbersInItalian()
    {
        QFETCH(StatsWindow::View, view);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(view);
        StatsView *shown = stats->view(view);
        if (view == StatsWindow::View::Forecast) {
            static_cast<ForecastView *>(shown)->setForecast(typed, QStringLiteral("TT"), 9);
            Q_EMIT shown->optionsChanged();
        } else {
            auto *field = shown->findChild<QLineEdit *>();
            QVERIFY(field);
            field->setText(typed);
            QTest::keyClick(field, Qt::Key_Return);
        }
        const QStringList texts = labelTexts(shown);
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(u'\n')));
        QCOMPARE(m_errors, QStringList());
    }

    // The stake of the Verifica under the C locale: "1,00 €", as the window writes dates.
    void amountsTheItalianWay()
    {
        QLocale::setDefault(QLocale::c());
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(StatsWindow::View::Forecast);
        auto *stake = stats->view(StatsWindow::View::Forecast)->findChild<QDoubleSpinBox *>();
        QVERIFY(stake);
        QCOMPARE(stake->text(), QStringLiteral("1,00 €"));
        QLocale::setDefault(QLocale::system());
    }

    // Ctrl+G, a date and Enter: the keys of the window (Ctrl+C) and of the view (Ctrl+O in
    // Metodi) work at once, the date field no longer taking them.
    void keysWorkAfterGoingToDate()
    {
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(StatsWindow::View::Delays);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(stats, Qt::Key_G, Qt::ControlModifier);
        auto *date = stats->findChild<QLineEdit *>(QLatin1String(control::statsDate));
        QVERIFY(date && date->hasFocus());
        QTest::keyClicks(date, QStringLiteral("10/03/2024"));
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(!date->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), stats->currentViewText(false));
        QVERIFY(QGuiApplication::clipboard()->text().count(u'\n') > 1);

        int asked = 0;
        ProjectDialog::setAnswerForTests([&asked](QFileDialog &dialog) -> std::optional<QString> {
            asked += dialog.objectName() == QLatin1String(control::methodOpenDialog);
            return std::nullopt;
        });
        stats->showView(StatsWindow::View::Methods);
        QTest::keyClick(stats, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(date->hasFocus());
        QTest::keyClicks(date, QStringLiteral("2024-03-05"));
        QTest::keyClick(date, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        QCOMPARE(m_errors, QStringList());
    }

    // Ctrl+S starts in the documents folder with the view's name, then where the last view
    // was saved. A save that fails says why in Italian and leaves no "Salvato in" line of
    // the save before it.
    void saveViewStartsAndFails()
    {
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(StatsWindow::View::Delays);
        const QString documents = m_home->path() + QStringLiteral("/Documents");
        const QString other = m_home->path() + QStringLiteral("/studi");
        QVERIFY(QDir().mkpath(other));
        QStringList folders, names;
        QString answer;
        ProjectDialog::setAnswerForTests([&](QFileDialog &dialog) -> std::optional<QString> {
            folders << dialog.directory().absolutePath();
            const auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            names << (box ? box->text() : QStringLiteral("?"));
            return answer;
        });
        answer = other + QStringLiteral("/ritardi");
        QTest::keyClick(stats, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(message()->text(), QStringLiteral("Salvato in %1/ritardi.csv.").arg(other));
        QVERIFY(QFileInfo(other + QStringLiteral("/ritardi.csv")).isFile());

        answer = m_home->path() + QStringLiteral("/sparita/ritardi.csv");
        QTest::keyClick(stats, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_errors, QStringList{QStringLiteral("Il file \"%1\" non è stato salvato: la cartella non esiste.")
                                           .arg(answer)});
        QCOMPARE(message()->text(), QString());

        QCOMPARE(folders, (QStringList{documents, other}));
        QCOMPARE(names, (QStringList{QStringLiteral("Ritardatari.csv"), QStringLiteral("Ritardatari.csv")}));
    }

    // An archive without a draw: the window says so and how to fill it, never "n. 0 del 0".
    void emptyArchive()
    {
        m_stats = std::make_unique<StatsWindow>([](const HistoryProgress &) { return StatsHistory(); });
        m_stats->showDraw(ShownDraw{});
        QTRY_VERIFY(!m_stats->isReadingHistory());
        const auto *problem = m_stats->findChild<QLabel *>(QLatin1String(control::statsProblem));
        QVERIFY(problem);
        QVERIFY2(problem->text().startsWith(QStringLiteral("L'archivio non ha ancora estrazioni")), qPrintable(problem->text()));
        QVERIFY(!problem->text().contains(QStringLiteral("n. 0")));
    }

    // A view printed as PDF is as readable as the view: the title with the draw and its
    // date, every header whole, page numbers (read back with pdftotext where installed).
    void printoutReadable_data()
    {
        QTest::addColumn<StatsWindow::View>("view");
        QTest::newRow("Ritardatari") << StatsWindow::View::Delays;
        QTest::newRow("Tabellone analitico") << StatsWindow::View::Tabellone;
    }

    void printoutReadable()
    {
        QFETCH(StatsWindow::View, view);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        StatsWindow *stats = openStats();
        QVERIFY(stats);
        stats->showView(view);
        QTemporaryDir folder;
        // QUINTAVIO_KEEP_PRINTOUT keeps the file to be looked at (pdftoppm -png).
        if (qEnvironmentVariableIsSet("QUINTAVIO_KEEP_PRINTOUT"))
            folder.setAutoRemove(false);
        const QString file = folder.filePath(QStringLiteral("vista.pdf"));
        ProjectDialog::setAnswerForTests([&file](QFileDialog &) { return std::optional<QString>(file); });
        QTest::keyClick(stats, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_errors, QStringList());
        qInfo("printout: %s", qPrintable(file));

        QProcess reading;
        reading.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(reading.waitForFinished(30000));
        const QString text = QString::fromUtf8(reading.readAllStandardOutput()).simplified();
        const stats::History draws = smallHistory().draws;
        const QString heading = QStringLiteral("Estrazione n. %1 del %2").arg(draws.back().number).arg(draws.back().year);
        QVERIFY2(text.contains(heading), qPrintable(text.left(300)));
        QVERIFY2(text.contains(QLocale(QLocale::Italian).toString(draws.back().date, QStringLiteral("d MMMM yyyy"))),
                 qPrintable(text.left(300)));
        QVERIFY2(text.contains(QStringLiteral("Pagina 1 di ")), qPrintable(text.right(300)));
        const QAbstractItemModel *model = stats->view(view)->table()->shownModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            // A header wrapped at its blanks is still whole: each of its words is there.
            for (const QString &word : model->headerData(c, Qt::Horizontal).toString().split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(text.contains(word), qPrintable(word));
        }
    }

    // F1 opens the guide in either window; the statistics window's context menu names each
    // of its keys.
    void guideAndKeys()
    {
        const QString guide = guideHtml();
        for (const char *part : {"quintavio-archive import lotto-1871-1900.sqlite3", "Ritardatari", "Tabellone analitico",
                                 "Frequenze", "Ambi", "Scheda", "Mappa", "Verifica", "Metodi", "Ctrl+G", "Ctrl+C", "Ctrl+S",
                                 "F1", "F2", "Correggi", "Grabber", "Annotazioni Metodi", "Calcoli Matematici"})
            QVERIFY2(guide.contains(QLatin1String(part)), part);

        StatsWindow *stats = openStats();
        QVERIFY(stats);
        QCOMPARE(stats->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList keys;
        for (const QAction *action : stats->actions()) {
            QVERIFY2(!action->text().isEmpty(), qPrintable(action->shortcut().toString()));
            keys << action->shortcut().toString();
        }
        for (const char *key : {"Ctrl+1", "Ctrl+8", "Ctrl+G", "Ctrl+B", "Ctrl+N", "Ctrl+C", "Ctrl+Shift+C", "Ctrl+S", "F1", "F2"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);

        for (QWidget *window : {static_cast<QWidget *>(stats), static_cast<QWidget *>(nullptr)}) {
            std::unique_ptr<MainWindow> main;
            if (!window) {
                main = std::make_unique<MainWindow>();
                main->buildControls();
                main->show();
                main->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(main.get()));
                window = main.get();
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F1);
            auto *dialog = window->findChild<QDialog *>(QLatin1String(control::guideWindow));
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            const auto *text = dialog->findChild<QTextBrowser *>(QLatin1String(control::guideText));
            QVERIFY(text);
            QVERIFY(text->toPlainText().contains(QStringLiteral("Portare dentro lo storico")));
            dialog->close();
        }
    }
};

QTEST_MAIN(TestStatsMessages)
#include "tst_stats_messages.moc"
