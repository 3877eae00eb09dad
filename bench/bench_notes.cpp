// The notes page with the longest notes "Apri" loads: a text file of 25,000 lines (the
// paragraph limit) and one of 25,000 paragraphs holding 4,000,000 characters (both
// limits), each opened into the window's notes and then scrolled to the end with
// Ctrl+End, which lays out the whole text. Prints the time of the load and of the first
// Ctrl+End, beside a notes file of 2,500 lines.
// Run: QT_QPA_PLATFORM=offscreen bench_notes

#include "app/MainWindow.h"
#include "notes/ProjectFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>

using namespace quintavio;

namespace {

void measure(const char *what, int lines, int lineLength, const QTemporaryDir &dir)
{
    QByteArray line = "Metodo: ambo 12-34 su Bari e Napoli, ritardo 40 estrazioni ";
    line = line.repeated(lineLength / line.size() + 1).left(lineLength - 1) + '\n';
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    QFile file(path);
    QByteArray text = line.repeated(lines);
    text.chop(1); // the last line ends the file: no empty paragraph after it
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) < 0)
        return;
    file.close();

    MainWindow window;
    window.buildControls();
    window.show();
    window.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    QTextEdit *notes = window.notes();
    notes->setFocus();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    loadProjectFile(path, *notes->document());
    notes->repaint();
    QApplication::processEvents();
    const qint64 load = timer.restart();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    notes->repaint();
    QApplication::processEvents();
    const qint64 end = timer.restart();
    std::printf("%-44s %6d lines, %8lld bytes: load %6lld ms, first Ctrl+End %6lld ms\n", what, lines,
                static_cast<long long>(file.size()), static_cast<long long>(load), static_cast<long long>(end));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    measure("a long notes file", 2500, 60, dir);
    measure("at the paragraph limit", MaxNotesParagraphs, 60, dir);
    measure("at both limits", MaxNotesParagraphs, MaxNotesCharacters / MaxNotesParagraphs, dir);
    return 0;
}
