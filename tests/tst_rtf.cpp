// The RTF reader and writer of the method notes: round trips, the bytes written, the reader's
// rules on small snippets, files in the forms other editors write, a corpus of real files and
// hostile input.
#include "notes/RtfError.h"
#include "notes/RtfFontSize.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

using namespace quintavio;

namespace {

// The notes area's own font.
QFont notesFont()
{
    // The size is set in pixels, not points. At 96 dpi 11 px is 11 * 72 / 96 = 8.25 pt, or 16.5
    // half-points, which matches the \fs17 that writtenBytes() expects.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

// Documents that are to be compared must share this default font, because describe() fills in from
// it whatever a run leaves unset. It is set before a document is filled or read into.
void prepare(QTextDocument &doc)
{
    doc.setDefaultFont(notesFont());
}

// Keeps "no colour given" apart from a colour that happens to look the same: text set explicitly
// to black gives #000000, text without a colour gives auto. `set` tells whether the format holds
// the brush property at all. The name has the form #rrggbb, so transparency is not compared.
QString colorName(const QBrush &brush, bool set)
{
    return set && brush.style() != Qt::NoBrush ? brush.color().name() : QStringLiteral("auto");
}

// Everything the project file carries, one line per run and per paragraph, in effective terms
// (what the user sees), so that two documents compare equal when they look the same.
QString describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // Vertical flags are masked off before the comparison. Whatever is not centre, right or
        // justify is reported as left, a paragraph with no alignment of its own included.
        const Qt::Alignment align = b.alignment() & Qt::AlignHorizontal_Mask;
        // The left value adds the indent steps to the margin, since both push the text to the
        // right: a 40 px margin with no step and no margin with one step of 40 px describe alike.
        // Rounding to whole pixels absorbs the fractions that a change of units can leave.
        lines << QStringLiteral("P align=%1 left=%2 right=%3 first=%4 top=%5 bottom=%6")
                     .arg(align == Qt::AlignHCenter   ? u"center"_qs
                          : align == Qt::AlignRight   ? u"right"_qs
                          : align == Qt::AlignJustify ? u"justify"_qs
                                                      : u"left"_qs)
                     .arg(qRound(b.leftMargin() + b.indent() * doc.indentWidth()))
                     .arg(qRound(b.rightMargin()))
                     .arg(qRound(b.textIndent()))
                     .arg(qRound(b.topMargin()))
                     .arg(qRound(b.bottomMargin()));
        // A paragraph without text has no fragments and so leaves only its P line. Run boundaries
        // count: the same words split between two differing formats give two lines.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A char format's font carries only what was set on the run; resolving it against the
            // default font supplies the rest, so a run that names MS Sans Serif and one that
            // inherits it read the same.
            const QFont font = f.font().resolve(doc.defaultFont());
            lines << QStringLiteral("  [%1] %2 %3hp%4%5%6%7 fg=%8 bg=%9")
                         .arg(it.fragment().text(), font.family())
                         .arg(rtfHalfPoints(font))
                         .arg(font.bold() ? u" b"_qs : QString(), font.italic() ? u" i"_qs : QString(),
                              font.underline() ? u" u"_qs : QString(),
                              font.strikeOut() ? u" s"_qs : QString(),
                              colorName(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)),
                              colorName(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)));
        }
    }
    return lines.join(u'\n');
}

// Gives the format of the first run that holds `text` whole; a piece spread over two runs is not
// found. When nothing matches, the result is an empty format, which resolves to the default font
// and no colour.
QTextCharFormat fragmentFormat(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    return {};
}

// The text with paragraphs joined by '\n', keeping line breaks (U+2028) and no-break spaces,
// which toPlainText() would turn into '\n' and ' '.
QString text(const QTextDocument &doc)
{
    // One entry per block, so an empty last paragraph shows as a trailing '\n': "A\n" means two
    // paragraphs, "A" means one.
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join(u'\n');
}

// Reads into a fresh document and returns the text alone. Formatting is left to otherEditors() and
// roundTrip(), which look at the runs.
QString readText(const QByteArray &rtf)
{
    QTextDocument doc;
    prepare(doc);
    readRtf(rtf, doc);
    return text(doc);
}

// Bytes of a literal, embedded NULs included.
template<size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the terminator that the compiler appends, so N - 1 drops that one and keeps a NUL
    // written in the literal. Building a QByteArray straight from the pointer would stop at the
    // first NUL and lose the trailing one that some rows are about.
    return QByteArray(literal, N - 1);
}

// The folder comes from a build-time definition and may be absent; corpus() then skips its rows
// instead of failing.
QString corpusDir()
{
    return QStringLiteral(QUINTAVIO_SHARED_DIR "/rtf-corpus");
}

} // namespace

// Each test is driven by the table of the same name ending in _data, which Qt Test runs first;
// rejectionLeavesDocument() alone has no table. The two directions are checked separately, the
// writer by writtenBytes() and the reader by readSnippet(), because a round trip alone would pass
// if both made the same mistake.
class TestRtf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void writtenBytes_data();
    void writtenBytes();
    void readSnippet_data();
    void readSnippet();
    void otherEditors_data();
    void otherEditors();
    void corpus_data();
    void corpus();
    void hostile_data();
    void hostile();
    void rejectionLeavesDocument();
};

// A row whose text holds no '<' is loaded as plain text, the others as HTML. `mustShow` is looked
// for in the describe() output of the original, so it is spelled in that format.
void TestRtf::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("mustShow"); // proves the fixture carries what the row is about

    QTest::newRow("initial line") << u"Scrivi qui la descrizione del tuo metodo"_qs << u"[Scrivi qui"_qs;
    // An empty document still has one paragraph, hence the P line with no run under it.
    QTest::newRow("empty document") << QString() << u"P align=left"_qs;
    // The flags appear in the order describe() gives them, b i u s, whatever the nesting of the
    // tags.
    QTest::newRow("bold italic underline strike")
        << u"a <b>b</b> <i>i</i> <u>u</u> <s>s</s> <b><i><u>all</u></i></b>"_qs << u"[all] MS Sans Serif 17hp b i u"_qs;
    // The black word is there for the difference between an explicit #000000 and auto: losing the
    // colour on the way would look the same on a white page but fails the comparison.
    QTest::newRow("colours and highlight")
        << u"<span style='color:#ff0000'>rosso</span> <span style='background-color:#ffff00'>giallo</span> "
           "<span style='color:#0000ff;background-color:#00ff00'>due</span> <span style='color:#000000'>nero</span>"_qs
        << u"fg=#0000ff bg=#00ff00"_qs;
    // Sizes are compared in half-points: 14pt is 28, and 9.5pt is 19, which whole points could not
    // hold.
    QTest::newRow("families and sizes")
        << u"<span style='font-family:Courier New;font-size:14pt'>c</span><span style='font-size:9.5pt'>n</span>"
           "<span style='font-family:Liberation Serif;font-size:13px'>s</span><span style='font-family:Times;font-size:72pt'>g</span>"_qs
        << u"[c] Courier New 28hp"_qs;
    // The negative first-line indent makes a hanging indent, so the sign has to survive both
    // writing and reading.
    QTest::newRow("alignment and indents")
        << u"<p align=center>c</p><p align=right>r</p><p align=justify>j</p>"
           "<p style='margin-left:40px;margin-right:20px;text-indent:-12px;margin-top:6px;margin-bottom:10px'>i</p>"_qs
        << u"left=40 right=20 first=-12 top=6 bottom=10"_qs;
    QTest::newRow("accented Italian") << u"Perché è già così, più o meno: È À Ù ù à ò ì"_qs << u"più"_qs;
    // The euro sign does have a Windows-1252 byte; the Polish, Japanese and Greek letters do not,
    // and the emoji also lies above U+FFFF, so it takes two UTF-16 units.
    QTest::newRow("outside Windows-1252")
        << u"€ ł Łódź 日本 😀 \u2603 Ω"_qs << u"😀"_qs;
    // Text that looks like RTF code. Unescaped, its braces would open and close groups and its
    // \par would become a paragraph break.
    QTest::newRow("braces and backslashes")
        << u"{\\rtf1 \\par} \\\\ {{ }} \\'e8 \\u233? ;"_qs << u"\\'e8"_qs;
    // white-space:pre keeps the tab, which HTML would otherwise fold into a space, and <br>
    // becomes U+2028 inside the same paragraph instead of starting a new one.
    QTest::newRow("paragraphs, empty lines, tabs, line breaks")
        << u"<p>uno</p><p></p><p></p><p style='white-space:pre'>a\tb<br>c</p><p></p>"_qs << u"[a\tb\u2028c]"_qs;
    QTest::newRow("special spaces and hyphens") << u"a\u00A0b\u00ADc\u2011d"_qs << u"a\u00A0b"_qs;
}

// Writes the document, reads it into another one and compares the two by looks, by text and by the
// bytes of a second writing.
void TestRtf::roundTrip()
{
    QFETCH(QString, html);
    QFETCH(QString, mustShow);
    QTextDocument original;
    prepare(original);
    if (html.contains(u'<'))
        original.setHtml(html);
    else
        original.setPlainText(html);
    const QString expected = describe(original);
    // Checked before anything is written: if the import dropped the feature, the round trip would
    // pass without having tested it.
    QVERIFY2(expected.contains(mustShow), qPrintable(expected));

    const QByteArray rtf = writeRtf(original);
    QTextDocument copy;
    prepare(copy);
    // The target starts with text of its own, so the comparison also proves that reading replaces
    // the content and does not append to it.
    copy.setPlainText(u"old content"_qs);
    readRtf(rtf, copy);
    QCOMPARE(describe(copy), expected);
    QCOMPARE(::text(copy), ::text(original));
    // Written again, the document gives the very same bytes.
    QCOMPARE(writeRtf(copy), rtf);
}

// `expected` is a piece of the output, found at whatever offset, so a row pins down one rule
// without repeating the whole file.
void TestRtf::writtenBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("header") << u"x"_qs << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n");
    QTest::newRow("font table") << u"x"_qs << QByteArray("{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}}");
    // The run sits in its own group, so its formatting ends with the brace, and \par follows
    // outside it. The space after \fs17 only ends the control word.
    QTest::newRow("size of 11px") << u"x"_qs << QByteArray("{\\f0\\fs17 x}\\par\r\n}");
    QTest::newRow("Italian accent as cp1252 byte") << u"perché è"_qs << QByteArray("perch\\'e9 \\'e8");
    QTest::newRow("euro is in cp1252") << u"€"_qs << QByteArray(" \\'80}");
    QTest::newRow("l with stroke") << u"ł"_qs << QByteArray("\\u322\\'3f");
    QTest::newRow("negative N above 32767") << u"\uFB01"_qs << QByteArray("\\u-1279\\'3f");
    // U+1F600 is the pair D83D DE00, or 55357 and 56832; less 65536 these are -10179 and -8704.
    // Each half gets its own fallback.
    QTest::newRow("emoji as surrogate pair") << u"😀"_qs << QByteArray("\\u-10179\\'3f\\u-8704\\'3f");
    QTest::newRow("escapes") << u"\\{}"_qs << QByteArray("\\\\\\{\\}");
    // The text makes three paragraphs, the last one empty. It is written as a bare \par with no
    // run group, so the file has three \par for three paragraphs, which fits the reader's rule
    // that a \par ends a paragraph.
    QTest::newRow("one par per paragraph") << u"a\nb\n"_qs << QByteArray("a}\\par\r\n\\pard\\plain\\f0\\fs17 {\\f0\\fs17 b}\\par\r\n\\pard\\plain\\f0\\fs17 \\par\r\n}");
}

// The last character has to be the closing brace: neither a line break nor a NUL follows the outer
// group.
void TestRtf::writtenBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextDocument doc;
    prepare(doc);
    doc.setPlainText(text);
    const QByteArray rtf = writeRtf(doc);
    QVERIFY2(rtf.contains(expected), rtf.constData());
    QVERIFY(rtf.endsWith('}'));
    // Only ASCII is written; everything else is escaped.
    QVERIFY(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return c > 0; }));
}

// Each row is the smallest input that shows one rule, compared by text only. In the expected texts
// '\n' is a paragraph break and U+2028 a line break.
void TestRtf::readSnippet_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Tokens
    QTest::newRow("space ends a word") << QByteArray("{\\rtf1 A\\par B\\b0  C}") << u"A\nB C"_qs;
    // Bare line breaks in the file are layout and vanish, but they still end a control word: in
    // E\b\r\nF the F is text, not part of the word.
    QTest::newRow("line breaks are not text") << QByteArray("{\\rtf1 A\r\nB\rC\nD\\par\r\nE\\b\r\nF}") << u"ABCD\nEF"_qs;
    // After a backslash a line break does mean \par, and CR LF counts as one break, not two.
    QTest::newRow("backslash line break is a paragraph") << QByteArray("{\\rtf1 A\\\nB\\\r\nC\\\rD}") << u"A\nB\nC\nD"_qs;
    // \~ \- and \_ stand for characters, the escaped braces and backslash for themselves; \: and
    // \| leave nothing in the text.
    QTest::newRow("control symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\\\:\\|e}") << u"a\u00A0b\u00ADc\u2011d{}\\e"_qs;
    QTest::newRow("symbol words") << QByteArray("{\\rtf1 \\lquote x\\rquote \\ldblquote y\\rdblquote \\emdash\\endash\\bullet\\tab z\\line w}")
                                  << u"‘x’“y”—–•\tz\u2028w"_qs;
    // The whole word is swallowed together with the space that ends it, so no part of it spills
    // into the text.
    QTest::newRow("over-long word is ignored") << QByteArray("{\\rtf1 a\\" + QByteArray(200, 'x') + " b}") << u"ab"_qs;
    // The digits exceed what an int can hold; the number must not overflow, and the text after it
    // is read as usual.
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1 a\\fs99999999999999999999999 b}") << u"ab"_qs;
    // \par closes the paragraph of A. Opening a new one at once would add an empty paragraph each
    // time a file is saved and read again.
    QTest::newRow("final par adds no paragraph") << QByteArray("{\\rtf1 A\\par}") << u"A"_qs;
    QTest::newRow("two final pars add one") << QByteArray("{\\rtf1 A\\par\\par}") << u"A\n"_qs;
    // Unicode
    QTest::newRow("fallback hex skipped, space kept") << QByteArray("{\\rtf1 arbetsmilj\\u246\\'f6 och}") << u"arbetsmiljö och"_qs;
    QTest::newRow("uc2 skips hex and letter") << QByteArray("{\\rtf1{\\uc2\\u228\\'E8a}b}") << u"äb"_qs;
    QTest::newRow("uc is scoped") << QByteArray("{\\rtf1{\\uc0\\u8734 x}\\u8224?y}") << u"∞x†y"_qs;
    // The letter a ends the number 945 and is itself the fallback, with no space between. The
    // second value wraps: -3913 + 65536 = 61623, which is U+F0B7.
    QTest::newRow("fallback letter right after N") << QByteArray("{\\rtf1 \\u945a\\u-3913?}") << u"α\uF0B7"_qs;
    // A control word counts as one fallback character. Were it read, the opening quote would
    // appear twice.
    QTest::newRow("fallback as control word") << QByteArray("{\\rtf1 \\u8216\\lquote x}") << u"‘x"_qs;
    // Five items are due to be skipped, but the group closes first; the skip must not reach into
    // the text outside it.
    QTest::newRow("group end stops skipping") << QByteArray("{\\rtf1{\\uc5\\u945}bc}") << u"αbc"_qs;
    // The high half has to wait while a group opens and \b changes the format: -10179 is D83D,
    // -9047 is DCA9, together U+1F4A9.
    QTest::newRow("surrogate pair across group") << QByteArray("{\\rtf1\\u-10179?{\\b\\u-9047?}}") << u"💩"_qs;
    // A half without its partner is not valid text, so each becomes U+FFFD; its fallback is
    // skipped all the same.
    QTest::newRow("lone surrogates") << QByteArray("{\\rtf1 a\\u-10179?b\\u-9047?c}") << u"a\uFFFDb\uFFFDc"_qs;
    QTest::newRow("outside Unicode") << QByteArray("{\\rtf1 a\\u99999999?b\\u-99999?c}") << u"a\uFFFDb\uFFFDc"_qs;
    // -4 and 65532 are the same unit, U+FFFC, which QTextDocument uses as the placeholder for
    // embedded objects. It is dropped so that text cannot pose as an object.
    QTest::newRow("object replacement character") << QByteArray("{\\rtf1 a\\u-4?b\\u65532?c}") << u"abc"_qs;
    QTest::newRow("positive N above 32767") << QByteArray("{\\rtf1\\u64257?}") << u"\uFB01"_qs;
    QTest::newRow("upr uses ud") << QByteArray("{\\rtf1{\\upr{ansi ?}{\\*\\ud{\\u26580?}}}}") << u"柔"_qs;
    // The broken escape \'3? stands where the fallback is due and is skipped as one item, its
    // question mark included.
    QTest::newRow("bad hex digit") << QByteArray("{\\rtf1 x\\u345\\'3?x}") << u"xřx"_qs;
    // Code pages
    QTest::newRow("cp1252 default") << QByteArray("{\\rtf1 caf\\'e9 o\\'f9 \\'80}") << u"café où €"_qs;
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1 caf\xe9}") << u"café"_qs;
    QTest::newRow("ansicpg1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0}") << u"А"_qs;
    // The font's charset goes before the document's page: byte C0 is a Cyrillic letter under
    // charset 204 and À under charset 0.
    QTest::newRow("fcharset204 over ansicpg1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}{\\f1\\fnil\\fcharset0 Arial;}}\\f0 \\'c0\\f1 \\'c0}") << u"АÀ"_qs;
    QTest::newRow("cpg over fcharset") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1253 G;}}\\f0 \\'e1}") << u"α"_qs;
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << u"é"_qs;
    // Each character takes two escapes, so a lead byte must be held until its trail byte arrives.
    // The byte 58 alone would be the letter X.
    QTest::newRow("DBCS pairs") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'83\\'58\\'83\\'79}") << u"スペ"_qs;
    // \plain goes back to the font named by \deff, and the code page goes with it: the same byte
    // reads as Cyrillic before it and as À after.
    QTest::newRow("plain returns to deff") << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0 \\'c0\\plain\\'c0}") << u"АÀ"_qs;
    QTest::newRow("undefined font uses document page") << QByteArray("{\\rtf1\\ansicpg1250\\f9898 \\'b3}") << u"ł"_qs;
    // Symbol fonts have no real code page; the byte is placed in the private area at F000, so B7
    // becomes U+F0B7.
    QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}{\\f2\\'b7}x}") << u"\uF0B7x"_qs;
    // In this EBCDIC page the raw & byte (26) is a control character and disappears, while A2 is
    // the letter s.
    QTest::newRow("EBCDIC control characters dropped") << QByteArray("{\\rtf1\\ansicpg933 &\\'a2}") << u"s"_qs;
    QTest::newRow("unknown code page") << QByteArray("{\\rtf1\\ansicpg-535 \\'e8}") << u"è"_qs;
    // Destinations
    QTest::newRow("ignorable unknown") << QByteArray("{\\rtf1 A{\\*\\foo hidden}B{\\foo shown}C}") << u"ABshownC"_qs;
    // None of these groups is body text. Several have no \* mark, so the reader has to know them
    // by name.
    QTest::newRow("tables skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s1 Heading;}}"
                      "{\\info{\\title T}{\\author Q}}{\\*\\generator G;}text}") << u"text"_qs;
    QTest::newRow("field keeps result") << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} now}") << u"see link now"_qs;
    QTest::newRow("old field without star") << QByteArray("{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << u"3"_qs;
    // The three bytes after the space are data although they are braces; only the fourth closes
    // the picture. Counting them as braces would end the document before B.
    QTest::newRow("picture with bin data") << QByteArray("{\\rtf1 A{\\pict\\bin3 }}}}B\\par}") << u"AB"_qs;
    // Even in a skipped group \bin has to be counted: the six bytes are }{\par, and read as RTF
    // they would break the paragraph between a and b.
    QTest::newRow("bin in skipped group") << QByteArray("{\\rtf1 a{\\*\\shprslt\\bin6 }{\\par}}b}") << u"ab"_qs;
    QTest::newRow("object keeps result") << QByteArray("{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result R}}}") << u"R"_qs;
    QTest::newRow("footnote and header skipped") << QByteArray("{\\rtf1{\\header H}a{\\footnote\\chftn N}b}") << u"ab"_qs;
    // \v is scoped like other formatting: the first one ends with its group, the second lasts
    // until \v0.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << u"abd"_qs;
    // Tables are flattened: each \cell becomes a tab and \row a paragraph break, so the last cell
    // leaves a tab before the break.
    QTest::newRow("table cells") << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row C}") << u"A\tB\t\nC"_qs;
    QTest::newRow("list text kept") << QByteArray("{\\rtf1{\\pntext\\f0 1.\\tab}uno}") << u"1.\tuno"_qs;
    // Damaged structure
    QTest::newRow("text after outer group") << QByteArray("{\\rtf1 A\\par}B") << u"A\nB"_qs;
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 A}}}}B") << u"AB"_qs;
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 A{{{B") << u"AB"_qs;
    // bytes() is needed here, because the point of the row is the NUL after the outer group, which
    // must not reach the text.
    QTest::newRow("trailing NUL") << bytes("{\\rtf1 A\\par}\r\n\0") << u"A"_qs;
    QTest::newRow("BOM and blank lines first") << QByteArray("\xEF\xBB\xBF\r\n {\\rtf1 A}") << u"A"_qs;
    QTest::newRow("end inside a word") << QByteArray("{\\rtf1 A\\b") << u"A"_qs;
    // The file ends after one of the two hex digits, and the unfinished escape gives no character.
    QTest::newRow("end inside hex") << QByteArray("{\\rtf1 A\\'4") << u"A"_qs;
    QTest::newRow("empty") << QByteArray("{\\rtf1}") << QString();
}

void TestRtf::readSnippet()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(readText(rtf), text);
}

// `run` must lie inside a single run of the text read, since fragmentFormat() looks for it there;
// family, size, weight and colour are then those of that run.
void TestRtf::otherEditors_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("run");    // a piece of text whose formatting is checked
    QTest::addColumn<QString>("family"); // its effective family
    QTest::addColumn<int>("halfPoints");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("color");  // its text colour, "auto" for none

    // The empty first entry of the colour table is index 0, the automatic colour, so \cf1 is the
    // red one. The bold ends before Bari, hence false.
    QTest::newRow("Windows rich-text box")
        << bytes("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}"
                      "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                      "\\viewkind4\\uc1\\pard\\f0\\fs17 Il metodo \\'e8 semplice: \\b ambo\\b0  su \\cf1 Bari\\cf0\\par\r\n"
                      "\\f1\\fs20 Perch\\'e9 funziona\\f0\\fs17\\par\r\n}\r\n\0")
        << u"Il metodo è semplice: ambo su Bari\nPerché funziona"_qs << u"Bari"_qs << u"MS Sans Serif"_qs << 17 << false << u"#ff0000"_qs;
    QTest::newRow("Word")
        << QByteArray("{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505\\deflang1040\\deflangfe1040"
                      "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
                      "{\\f37\\fbidi \\fswiss\\fcharset0\\fprq2{\\*\\panose 020f0502020204030204}Calibri;}}\n"
                      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}{\\*\\defchp \\fs22\\loch\\af37 }"
                      "{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1 \\f37\\fs22\\lang1040 \\snext0 \\sqformat \\spriority0 Normal;}}\n"
                      "{\\*\\rsidtbl \\rsid4811\\rsid7341}{\\mmathPr\\mmathFont34}{\\info{\\author Utente}{\\creatim\\yr2024\\mo3\\dy1}}\n"
                      "{\\*\\xmlnstbl {\\xmlns1 http://schemas.micro\nsoft.com/office/word/2003/wordml}}\\paperw11906\\paperh16838\n"
                      "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\faauto\\adjustright\\rin0\\lin0\\itap0 "
                      "\\rtlch\\fcs1 \\af31507\\afs22\\alang1025 \\ltrch\\fcs0 \\f37\\fs22\\lang1040\\langfe1033\\cgrid\\langnp1040\\langfenp1033 "
                      "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid4811 Numeri }{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\b\\cf2\\insrsid4811 "
                      "ritardatari}{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid4811  \\u8211\\'96 ruota di Napoli\n\\par }"
                      "{\\*\\themedata 504b0304140006000800\n0000210082}{\\*\\datastore 0105000002000000}}")
        << u"Numeri ritardatari – ruota di Napoli"_qs << u"ritardatari"_qs << u"Calibri"_qs << 22 << true << u"#0000ff"_qs;
    // \loch, \hich and \dbch pick fonts for other kinds of characters, so \af3, \af5 and \af6 must
    // leave \f3 alone. The alternative name in \falt is not part of the family. Entry 2 of the
    // colours, 201 33 30, is #c9211e.
    QTest::newRow("LibreOffice")
        << QByteArray("{\\rtf1\\ansi\\deff3\\adeflang1025\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
                      "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f3\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}}\n"
                      "{\\colortbl;\\red0\\green0\\blue0;\\red201\\green33\\blue30;}\n"
                      "{\\stylesheet{\\s0\\snext0\\rtlch\\af8\\afs24\\alang1081 \\ltrch\\lang1040\\langfe2052\\hich\\af3\\loch\\fs24\\lang1040 Normale;}}"
                      "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
                      "{\\info{\\creatim\\yr2024\\mo5\\dy2\\hr10\\min3}{\\revtim\\yr0\\mo0\\dy0\\hr0\\min0}{\\printim\\yr0\\mo0\\dy0\\hr0\\min0}}"
                      "{\\*\\userprops}\\deftab709\n\\hyphauto1\\viewscale100\n"
                      "{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\pgdscnxt0 Default Page Style;}}\n"
                      "\\formshade{\\*\\pgdscno0}\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134\\sectd\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\n"
                      "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\ql\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1\\dbch\\af5\\langfe2052\\dbch\\af6\\afs24\\alang1081\\loch\\f3\\hich\\af3\\fs24\\lang1040"
                      "{\\cf2\\b\\rtlch \\ltrch\\loch\nCitt\\u224\\'e0 rossa}{\\rtlch \\ltrch\\loch\n \\u8364\\'80 5}\n\\par }")
        << u"Città rossa € 5"_qs << u"Città"_qs << u"Liberation Sans"_qs << 24 << true << u"#c9211e"_qs;
    // The font table has no inner groups: each entry ends at its semicolon. Bold comes both from
    // the family name and from \b, and a backslash before a line break starts the second
    // paragraph.
    QTest::newRow("TextEdit")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;"
                      "\\f1\\fswiss\\fcharset0 Helvetica-Bold;}\n{\\colortbl;\\red255\\green255\\blue255;\\red0\\green128\\blue0;}\n"
                      "{\\*\\expandedcolortbl;;\\csgenericrgb\\c0\\c50196\\c0;}\n\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
                      "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 Estrazione del \n\\f1\\b \\cf2 mercoled\\'ec\n\\f0\\b0 \\cf0 \\\nSeconda riga}")
        << u"Estrazione del mercoledì\nSeconda riga"_qs << u"mercoled"_qs << u"Helvetica-Bold"_qs << 24 << true << u"#008000"_qs;
}

void TestRtf::otherEditors()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, run);
    QFETCH(QString, family);
    QFETCH(int, halfPoints);
    QFETCH(bool, bold);
    QFETCH(QString, color);

    QTextDocument doc;
    prepare(doc);
    readRtf(rtf, doc);
    // The :: is needed because QFETCH has declared a local `text` that hides the function.
    QCOMPARE(::text(doc), text);
    const QTextCharFormat format = fragmentFormat(doc, run);
    // Without resolving, a font that sets only some properties would report Qt's general defaults
    // for the others, not those of the notes area.
    const QFont font = format.font().resolve(doc.defaultFont());
    QCOMPARE(font.family(), family);
    QCOMPARE(rtfHalfPoints(font), halfPoints);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(colorName(format.foreground(), format.hasProperty(QTextFormat::ForegroundBrush)), color);
}

// `prefix` is the number that starts the file's name. `present` is searched in order, `absent` in
// the whole text.
void TestRtf::corpus_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("present"); // pieces of the text, in this order
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("blocks");          // -1: not checked

    const QString p = QStringLiteral("\n");
    QTest::newRow("01 WordPad toggles") << u"01"_qs
        << QStringList{u"papier-mache otaku plastic skyscraper"_qs, u"paranoid RAF."_qs} << QStringList{} << 1;
    QTest::newRow("02 WordPad empty") << u"02"_qs << QStringList{} << QStringList{} << 1;
    QTest::newRow("03 surrogate pair") << u"03"_qs << QStringList{u"Iñtërnâtiônàlizætiøn☃💩"_qs} << QStringList{u"?"_qs} << 1;
    // Byte A1 is ¡ in Windows-1252 and the halfwidth full stop in code page 932, so finding the
    // latter would mean that the document's page was used in place of the font's.
    QTest::newRow("04 Word cp932 with European font") << u"04"_qs
        << QStringList{u"\n\n\n\nTest for European languages\n\nスペイン語\n¡Hola\nLiga española\n\n\nフランス語\nLes Misérables\nLes difficultés à définir"_qs,
                       u"ドイツ語\nMünchen\nÖsterreich"_qs}
        << QStringList{u"｡"_qs, u"\uFFFD"_qs} << -1;
    QTest::newRow("05 Word Mac CJK") << u"05"_qs
        << QStringList{u"This file has been created by “Office for Mac”.\n\nこのファイルは、Office for Macで作られました\n\n"
                       "此文件是由“Office for Mac”创建的。\n\n이 파일은 \"Office for Mac\"에 의해 작성되었습니다."_qs}
        << QStringList{u"\uFFFD"_qs, u"9898"_qs} << -1;
    QTest::newRow("06 LibreOffice CJK") << u"06"_qs << QStringList{u"柔道"_qs} << QStringList{u"?"_qs} << 1;
    QTest::newRow("07 brace mismatch") << u"07"_qs
        << QStringList{u"This file contains an extra brace in the middle."_qs, u"Test line."_qs} << QStringList{} << -1;
    QTest::newRow("08 TextEdit backslash newline") << u"08"_qs << QStringList{u"A\nB\nC"_qs} << QStringList{} << 3;
    QTest::newRow("09 old TextEdit") << u"09"_qs
        << QStringList{u"Normal text\n\nadded color no color\nbold normal\n\nbold bold&italics bold normal\n\n"
                       "bold&underlined&italics bold-off   underlined-off bold&underlined&italics font-geneva\n\nfont-geneva"_qs}
        << QStringList{} << 10;
    QTest::newRow("10 uc skip cases") << u"10"_qs << QStringList{u"“hi”‘hi’\uF0B7αä"_qs} << QStringList{} << 1;
    // PNG appears in the header of such a picture, so its absence shows that the binary data
    // stayed out of the text.
    QTest::newRow("11 picture with bin") << u"11"_qs << QStringList{} << QStringList{u"PNG"_qs} << 1;
    QTest::newRow("12 bin in skipped group") << u"12"_qs << QStringList{u"text"_qs} << QStringList{u"MUST NOT IMPORT"_qs} << -1;
    QTest::newRow("13 nested tables") << u"13"_qs
        << QStringList{u"Gesamt DLP: 382.75 mGy.cm. Mittlere Herzfrequenz: 72/min\nCalcium-Score"_qs,
                       u"Coronararterie\tCalcium-Score"_qs, u"RCA\t0"_qs, u"Gesamt Calcium-Score\t0"_qs,
                       u"Biologisches \u2028Alter:\t42"_qs, u"geschätztes \u2028Coronar-Alter:\t40-44"_qs,
                       u"Coronararterie\tführender Befund"_qs, u"RCA\tkeine Stenose"_qs, u"Extracardiale Strukturen"_qs}
        << QStringList{} << -1;
    // The text is itself about RTF, so \bin has to appear as words. A break inside "Rich" would
    // mean that a line end in the file was taken for text.
    QTest::newRow("14 Word 97 large file") << u"14"_qs
        << QStringList{u"Microsoft® MS®-DOS, Windows®, Windows NT®, and Apple Macintosh Applications"_qs,
                       u"Version:\tRTF Version 1.5"_qs, u"Subject:\tRich Text Format (RTF) "_qs, u"\\bin"_qs}
        << QStringList{u"Ric\nh"_qs, u"\uFFFD"_qs} << -1;
    QTest::newRow("15 AbiWord French") << u"15"_qs
        << QStringList{u"Franz Antoni Hirlimann ∞ Maria Barbara Hoffer\naa\n* vers 1737 à Bindernheim\n† 10 Brumaire 1806  à Rh.\nMaréchal ferrant"_qs,
                       u"* 6 août 1758"_qs, u"† 7 avr. 1785"_qs, u"fév."_qs, u"déc"_qs}
        << QStringList{u"Contents 1"_qs} << -1;
    // Here the hex escapes have lost their backslashes, and what is left is kept as it stands. The
    // second TOMOGRAFIA must come after "Text2:", which proves that reading goes on into the
    // second document.
    QTest::newRow("16 damaged, two documents") << u"16"_qs
        << QStringList{u"TOMOGRAFIA COMPUTADORIZADA DE T'd3RAX\n\nM'e9todo\nAquisi'e7'e3o helicoidal multidetectores"_qs,
                       u"bro\u0302nquios"_qs, u"a\u0301reas"_qs, u"Text2:"_qs, u"TOMOGRAFIA"_qs}
        << QStringList{} << -1;
    QTest::newRow("17 invalid hex digit") << u"17"_qs << QStringList{u"xřx"_qs} << QStringList{} << 1;
    QTest::newRow("18 deep nesting") << u"18"_qs
        << QStringList{u"Attorney-Client Communication-Privileged/Confidential."_qs, u"Re:"_qs,
                       u"Chinese Patent Application No. 999999999999.9"_qs, u"Applicant: XXXXXXXX Chemical Co., Ltd."_qs,
                       u"Dear Sirs,"_qs, u"Please be advised that the applicant has contracted with a third party for the payment of maintenance fees"_qs,
                       u"Sincerely yours,"_qs, u"Chris C.C. Wu"_qs, u"CCCW/dh"_qs}
        << QStringList{u"<SPAN"_qs, u"新細明體"_qs} << -1;
}

void TestRtf::corpus()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(int, blocks);

    const QDir dir(corpusDir());
    const QStringList names = dir.entryList({prefix + u"-*.rtf"_qs}, QDir::Files);
    // An absent corpus skips the row and says where it was looked for.
    if (names.isEmpty())
        QSKIP(qPrintable(u"The RTF corpus is not present (no %1-*.rtf in %2)"_qs.arg(prefix, dir.path())));
    QFile file(dir.filePath(names.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));

    QTextDocument doc;
    prepare(doc);
    readRtf(file.readAll(), doc);
    const QString text = ::text(doc);
    // The search for a piece starts where the previous one ended, which checks the order and lets
    // a repeated piece count only when it occurs again.
    qsizetype from = 0;
    for (const QString &piece : present) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(u"missing after offset %1: %2\n--- text read:\n%3"_qs.arg(from).arg(piece, text.left(3000))));
        from = at + piece.size();
    }
    for (const QString &piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(u"unexpected: "_qs + piece));
    if (blocks >= 0)
        QCOMPARE(doc.blockCount(), blocks);
}

// A row either fails with a message that contains `error` or loads and gives `text`; an empty
// `error` chooses the second.
void TestRtf::hostile_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("error"); // part of the RtfError message, or empty when it loads
    QTest::addColumn<QString>("text");  // the text when it loads

    QTest::newRow("not RTF") << QByteArray("Caro diario, {\\rtf1 no}") << u"not RTF"_qs << QString();
    QTest::newRow("empty input") << QByteArray() << u"not RTF"_qs << QString();
    // Refused by a depth limit. The next row sets its lower bound: 2,000 groups inside the outer
    // one must still load.
    QTest::newRow("100,000 nested groups")
        << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "}") << u"nested more than"_qs << QString();
    QTest::newRow("2,000 nested groups read")
        << QByteArray("{\\rtf1 a" + QByteArray(2000, '{') + "b" + QByteArray(2000, '}') + "}") << QString() << u"ab"_qs;
    // The count is far more than the few bytes left, so it has to be checked against the input
    // before anything is read or reserved.
    QTest::newRow("bin larger than the file") << QByteArray("{\\rtf1 a{\\pict\\bin2000000000 xyz}}") << u"binary data"_qs << QString();
    QTest::newRow("100,000 stray closing braces") << QByteArray("{\\rtf1 a}" + QByteArray(100000, '}') + "b") << QString() << u"ab"_qs;
    QTest::newRow("a megabyte long word")
        << QByteArray("{\\rtf1 a\\" + QByteArray(1 << 20, 'q') + "123 b}") << QString() << u"ab"_qs;
    QTest::newRow("a megabyte long number")
        << QByteArray("{\\rtf1 a\\uc" + QByteArray(1 << 20, '9') + " b\\u" + QByteArray(1 << 20, '7') + "}") << QString() << u"ab\uFFFD"_qs;
    QTest::newRow("many colour entries") << QByteArray("{\\rtf1{\\colortbl" + QByteArray(1 << 20, ';') + "}\\cf999999 a\\cf-5 b}") << QString() << u"ab"_qs;
    // Many runs or fonts: each is one look-up, not a pass over all before it.
    QByteArray runs = "{\\rtf1 ";
    // Each round gives a bold letter and a plain one, so the paragraph ends up with 200,000 runs
    // of one letter.
    for (int i = 0; i < 100000; ++i)
        runs += "\\b a\\b0 a";
    QTest::newRow("100,000 bold runs in one paragraph") << runs + "}" << QString() << QString(200000, u'a');
    QByteArray fontTable = "{\\rtf1{\\fonttbl";
    QByteArray fontRuns;
    // Each font is declared once and used for one letter, so no two neighbouring letters share a
    // font.
    for (int i = 0; i < 150000; ++i) {
        fontTable += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
        fontRuns += "\\f" + QByteArray::number(i) + " a";
    }
    QTest::newRow("150,000 fonts") << fontTable + "}" + fontRuns + "}" << QString() << QString(150000, u'a');
    // The two indexes in the text are the limits of a 32-bit int, where taking the absolute value
    // or adding one would overflow. Neither is in a font table, and the text is kept.
    QTest::newRow("font index out of range") << QByteArray("{\\rtf1\\deff-7\\f2147483647 a\\f-2147483648 b}") << QString() << u"ab"_qs;
}

void TestRtf::hostile()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, error);
    QFETCH(QString, text);
    QTextDocument doc;
    prepare(doc);
    try {
        readRtf(rtf, doc);
    } catch (const RtfError &e) {
        // An exception is right only for rows that name an error; for the others this fails and
        // shows the reader's message.
        QVERIFY2(!error.isEmpty(), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
        // A refused row ends here, as there is no document to compare.
        return;
    }
    // Reached only when nothing was thrown, so a row that expected an error fails here.
    QVERIFY2(error.isEmpty(), "the bytes were accepted");
    QCOMPARE(::text(doc), text);
    // What was read is saved and read back whole.
    QTextDocument again;
    prepare(again);
    readRtf(writeRtf(doc), again);
    QCOMPARE(describe(again), describe(doc));
}

// The reader meets x before it finds that \bin99 has only three bytes left. The failure therefore
// comes halfway through, and the old content must still be there, bold included.
void TestRtf::rejectionLeavesDocument()
{
    QTextDocument doc;
    prepare(doc);
    doc.setHtml(u"<b>kept</b>"_qs);
    const QString before = describe(doc);
    QVERIFY_THROWS_EXCEPTION(RtfError, readRtf(QByteArray("{\\rtf1 x{\\bin99 ab}"), doc));
    QCOMPARE(describe(doc), before);
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
