// Saves and loads a formatted notes document of about 5 MB of RTF and times both, then times
// `unrtf --text` on the same file for comparison; last, "Apri" (loadProjectFile) of notes
// at the paragraph limit beside the reader alone on the same file, as the file is read
// and measured once. Run: bench_rtf [repetitions]
#include "notes/ProjectFile.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

using namespace quintavio;

namespace {

// Paragraphs of Italian method notes with every kind of formatting the notes carry, until
// the document is about targetBytes long or holds maxParagraphs.
void fill(QTextDocument &doc, qint64 targetBytes, int maxParagraphs = INT_MAX)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    red.setFontItalic(true);
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 255, 0));
    marked.setFontUnderline(true);
    QTextCharFormat big;
    big.setFontFamilies({QStringLiteral("Liberation Serif")});
    big.setFontPointSize(14);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat indented;
    indented.setLeftMargin(40);

    for (int n = 0; ; ++n) {
        cursor.insertText(QStringLiteral("Metodo %1: ").arg(n), big);
        cursor.insertText(QStringLiteral("si gioca l'ambo "), plain);
        cursor.insertText(QStringLiteral("%1-%2").arg(n % 90 + 1).arg((n * 7) % 90 + 1), bold);
        cursor.insertText(QStringLiteral(" su Bari e Napoli, perché è più probabile così; "), plain);
        cursor.insertText(QStringLiteral("ritardo %1 estrazioni").arg(n % 120), red);
        cursor.insertText(QStringLiteral(" \u2013 costo 1 € {nota} "), plain);
        cursor.insertText(QStringLiteral("da verificare"), marked);
        cursor.insertText(QStringLiteral(" Łódź 日本."), plain);
        if ((n % 64 == 0 && doc.characterCount() * 2 > targetBytes) || doc.blockCount() >= maxParagraphs)
            break;
        cursor.insertBlock(n % 3 == 0 ? centred : n % 3 == 1 ? indented : QTextBlockFormat());
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("metodo.qvp"));

    QTextDocument notes;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    notes.setDefaultFont(font);
    fill(notes, 5 * 1000 * 1000);
    // Grow to ~5 MB of RTF: the written size is what counts.
    while (writeRtf(notes).size() < 5 * 1000 * 1000)
        fill(notes, notes.characterCount() * 2 + 400000);

    std::vector<double> saves;
    std::vector<double> loads;
    QElapsedTimer timer;
    for (int i = 0; i < repetitions; ++i) {
        timer.start();
        saveProjectFile(path, notes);
        saves.push_back(timer.nsecsElapsed() / 1e6);

        QTextDocument loaded;
        loaded.setDefaultFont(font);
        timer.start();
        // The reader itself: "Apri" refuses notes this long (bench_notes measures why).
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        readRtf(file.readAll(), loaded);
        loads.push_back(timer.nsecsElapsed() / 1e6);
        if (loaded.characterCount() != notes.characterCount()) {
            std::fprintf(stderr, "the loaded document differs: %d characters, %d saved\n",
                         loaded.characterCount(), notes.characterCount());
            return 1;
        }
    }

    std::printf("document: %d paragraphs, %d characters, %lld bytes of RTF\n", notes.blockCount(),
                notes.characterCount(), static_cast<long long>(QFileInfo(path).size()));
    std::printf("save (writeRtf + QSaveFile), median of %d: %.1f ms\n", repetitions, median(saves));
    std::printf("load (read + readRtf into QTextDocument), median of %d: %.1f ms\n", repetitions,
                median(loads));

    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        std::printf("unrtf --text: not installed\n");
    } else {
        std::vector<double> runs;
        for (int i = 0; i < repetitions; ++i) {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            timer.start();
            process.start(unrtf, {QStringLiteral("--text"), path});
            process.waitForFinished(-1);
            runs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("unrtf --text on the same file, median of %d: %.1f ms\n", repetitions, median(runs));
    }

    // The longest notes "Apri" takes: read and measured once, it costs what the reader does.
    QTextDocument longest;
    longest.setDefaultFont(font);
    fill(longest, qint64(MaxNotesCharacters) * 2, MaxNotesParagraphs);
    const QString limitPath = dir.filePath(QStringLiteral("limite.qvp"));
    saveProjectFile(limitPath, longest);
    std::vector<double> readerAlone;
    std::vector<double> opened;
    for (int i = 0; i < repetitions; ++i) {
        QTextDocument loaded;
        loaded.setDefaultFont(font);
        timer.start();
        QFile file(limitPath);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        readRtf(file.readAll(), loaded);
        readerAlone.push_back(timer.nsecsElapsed() / 1e6);

        QTextDocument notes;
        notes.setDefaultFont(font);
        timer.start();
        loadProjectFile(limitPath, notes);
        opened.push_back(timer.nsecsElapsed() / 1e6);
        if (notes.characterCount() != longest.characterCount()) {
            std::fprintf(stderr, "the opened notes differ: %d characters, %d saved\n", notes.characterCount(),
                         longest.characterCount());
            return 1;
        }
    }
    std::printf("notes at the limit: %d paragraphs, %d characters, %lld bytes of RTF\n", longest.blockCount(),
                longest.characterCount(), static_cast<long long>(QFileInfo(limitPath).size()));
    std::printf("  read + readRtf, median of %d: %.1f ms\n", repetitions, median(readerAlone));
    std::printf("  loadProjectFile (\"Apri\"), median of %d: %.1f ms\n", repetitions, median(opened));
    return 0;
}
