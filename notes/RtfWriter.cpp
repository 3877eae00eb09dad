/*
 * Turns a text document into RTF bytes. The paragraphs are written first, and each font or colour
 * they use is entered in a table on first use; write() then puts the header and the finished
 * tables in front of that body. Each paragraph starts from reset properties and each text fragment
 * sits in its own group, so formatting doesn't leak from one to the next. Output is plain ASCII,
 * with other characters written as escapes.
 */
#include "notes/RtfWriter.h"

#include "notes/RtfCodec.h"
#include "notes/RtfFontSize.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace quintavio {

namespace {

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc), m_defaultFont(doc.defaultFont())
    {
        // Registers the default family first, so that it gets index 0, the font that \deff0 in the
        // header names.
        fontIndex(m_defaultFont.family());
    }

    // Meant for one call per Writer, since m_body still holds the finished file afterwards.
    QByteArray write();

private:
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    void paragraph(const QTextBlock &block);
    void charProps(const QTextCharFormat &format, bool withStyles);
    void text(QStringView text, bool fontName = false);
    void number(int value) { m_body.append(QByteArray::number(value)); }

    const QTextDocument &m_doc;
    QFont m_defaultFont;
    // The font and colour tables in order, with each entry's index for quick look-up: a
    // document read from a file may use tens of thousands of them.
    QStringList m_fonts;
    // Values here count from 0, as \fN does; those in m_colorIndex count from 1.
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // Collects the paragraphs first, then the whole file once write() has moved them aside.
    QByteArray m_body;
};

int Writer::fontIndex(const QString &family)
{
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    m_fonts.append(family);
    m_fontIndex.insert(family, int(m_fonts.size() - 1));
    return int(m_fonts.size() - 1);
}

int Writer::colorIndex(const QColor &color)
{
    // Only red, green and blue form the key, so colours that differ just in alpha share one entry.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(rgb);
    m_colorIndex.insert(rgb, int(m_colors.size()));
    return int(m_colors.size()); // entry 0 is "automatic"
}

void Writer::text(QStringView s, bool fontName)
{
    static const char hexDigits[] = "0123456789abcdef";
    auto hexByte = [&](unsigned char b) {
        m_body.append("\\'");
        m_body.append(hexDigits[b >> 4]);
        m_body.append(hexDigits[b & 15]);
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case u'\\': m_body.append("\\\\"); continue;
        case u'{': m_body.append("\\{"); continue;
        case u'}': m_body.append("\\}"); continue;
        case u'\t': m_body.append("\\tab "); continue;
        case u'\u2028': m_body.append("\\line "); continue;
        case u'\u00A0': m_body.append("\\~"); continue;
        case u'\u00AD': m_body.append("\\-"); continue;
        case u'\u2011': m_body.append("\\_"); continue;
        case u'\uFFFC': continue; // an embedded object has no text
        default: break;
        }
        if (c < 0x20)
            continue;
        // Must come before the ASCII branch, which would write the semicolon raw and cut the name
        // short.
        if (fontName && c == u';') { // ';' ends a font-table entry
            hexByte(';');
            continue;
        }
        if (c < 0x80) {
            m_body.append(char(c));
            continue;
        }
        if (const auto b = RtfCodec::toWindows1252(c)) {
            hexByte(*b);
            continue;
        }
        // Outside Windows-1252: \uN (signed 16-bit, a surrogate pair beyond the BMP) with '?'
        // as the one-byte fallback for readers without Unicode.
        auto unicode = [&](char16_t unit) {
            m_body.append("\\u");
            number(unit > 0x7FFF ? int(unit) - 0x10000 : int(unit));
            hexByte('?');
        };
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            unicode(c);
            unicode(s[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            // Half of a surrogate pair on its own is no character, so the replacement character
            // stands in for it.
            unicode(u'\uFFFD');
        } else {
            unicode(c);
        }
    }
}

void Writer::charProps(const QTextCharFormat &format, bool withStyles)
{
    // Attributes the format leaves unset are filled in from the document's default font, so a
    // family and a size are written in every case.
    const QFont font = format.font().resolve(m_defaultFont);
    m_body.append("\\f");
    number(fontIndex(font.family()));
    m_body.append("\\fs");
    number(rtfHalfPoints(font));
    if (!withStyles)
        return;
    if (font.bold())
        m_body.append("\\b");
    if (font.italic())
        m_body.append("\\i");
    if (font.underline())
        m_body.append("\\ul");
    if (font.strikeOut())
        m_body.append("\\strike");
    // A colour is written only if the format sets one; otherwise the reader's automatic colour
    // applies.
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush) {
        m_body.append("\\cf");
        number(colorIndex(format.foreground().color()));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush) {
        m_body.append("\\highlight");
        number(colorIndex(format.background().color()));
    }
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: m_body.append("\\super"); break;
    case QTextCharFormat::AlignSubScript: m_body.append("\\sub"); break;
    default: break;
    }
}

void Writer::paragraph(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // Clears what the previous paragraph set, which is why left alignment and zero margins can be
    // left out below.
    m_body.append("\\pard\\plain");
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: m_body.append("\\qc"); break;
    case Qt::AlignRight: m_body.append("\\qr"); break;
    case Qt::AlignJustify: m_body.append("\\qj"); break;
    default: break;
    }
    // Pixels to twips at 96 pixels per inch.
    auto twips = [&](const char *word, qreal pixels) {
        // An inch is 1440 twips, so a pixel is 15: a margin of 40 pixels gives \li600.
        const int value = qRound(pixels * 15);
        if (value != 0) {
            m_body.append(word);
            number(value);
        }
    };
    twips("\\li", format.leftMargin() + format.indent() * m_doc.indentWidth());
    twips("\\ri", format.rightMargin());
    twips("\\fi", format.textIndent());
    twips("\\sb", format.topMargin());
    twips("\\sa", format.bottomMargin());
    charProps(block.charFormat(), false); // the paragraph mark's font
    // Ends the last control word. The one after the fragment's properties does the same, so that
    // text beginning with 5 after \fs24 is not read as \fs245.
    m_body.append(' ');

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        m_body.append('{');
        charProps(fragment.charFormat(), true);
        m_body.append(' ');
        text(fragment.text());
        m_body.append('}');
    }
    m_body.append("\\par\r\n");
}

QByteArray Writer::write()
{
    // A rough guess at the size to save reallocations; the buffer still grows when escapes need
    // more.
    m_body.reserve(m_doc.characterCount() + 64 * m_doc.blockCount());
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        paragraph(block);

    // The tables are complete only now that all paragraphs are written, yet they must precede the
    // text that refers to them. Swapping leaves m_body empty for the header.
    QByteArray body;
    body.swap(m_body);
    m_body.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_body.append("{\\f");
        number(int(i));
        m_body.append("\\fnil\\fcharset0 ");
        text(m_fonts[i], true);
        m_body.append(";}");
    }
    // The lone semicolon is the empty entry 0, the automatic colour, which is why colorIndex()
    // counts from 1.
    m_body.append("}\r\n{\\colortbl;");
    for (QRgb rgb : std::as_const(m_colors)) {
        m_body.append("\\red");
        number(qRed(rgb));
        m_body.append("\\green");
        number(qGreen(rgb));
        m_body.append("\\blue");
        number(qBlue(rgb));
        m_body.append(';');
    }
    m_body.append("}\r\n");
    m_body.append(body);
    m_body.append('}');
    return m_body;
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    return Writer(doc).write();
}

} // namespace quintavio
