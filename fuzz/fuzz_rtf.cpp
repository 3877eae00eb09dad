// The RTF reader on any bytes, through to the QTextDocument: it either fills the document or
// throws RtfError leaving it untouched. A document it read survives a save and a reload
// with the same text.
#include "FuzzCheck.h"

#include "notes/RtfError.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

using namespace quintavio;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // QTextDocument needs fonts, and fonts a QGuiApplication; the offscreen platform has them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString sentinel = QStringLiteral("untouched");
    QTextDocument doc;
    doc.setPlainText(sentinel);
    try {
        readRtf(bytes, doc);
    } catch (const RtfError &e) {
        FUZZ_CHECK(*e.what() != '\0', "an RTF error without a message");
        FUZZ_CHECK(doc.toPlainText() == sentinel, "a refused file changed the document");
        return 0;
    }

    const QString text = doc.toPlainText();
    QTextDocument again;
    try {
        readRtf(writeRtf(doc), again);
    } catch (const RtfError &e) {
        std::fprintf(stderr, "reloading the saved notes failed: %s\n", e.what());
        FUZZ_CHECK(false, "the notes written cannot be read back");
    }
    FUZZ_CHECK(again.toPlainText() == text, "the text changed through a save and a reload");
    return 0;
}
