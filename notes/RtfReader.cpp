#include "notes/RtfReader.h"

#include "notes/RtfCodec.h"
#include "notes/RtfError.h"
#include "notes/RtfFontSize.h"
#include "notes/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quintavio {

namespace {

// A text property of the character formats read, holding the font family again; see
// Reader::charFormat.
constexpr int FamilyHashKey = QTextFormat::UserProperty + 0x51;

// Deeper nesting than this is taken as a damaged or hostile file. Real files stay far below
// it (HTML mail converted to RTF reaches a few thousand levels).
constexpr int MaxDepth = 10000;

enum class Destination { Text, FontTable, ColorTable, Skip };

// What, inside a skipped group, brings the text back: the \result of an \object, the
// Unicode \ud half of an \upr pair.
enum class Resume { None, Result, UnicodeText };

struct CharProps
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int foreground = 0;
    int background = 0;
    int vertical = 0; // 1 superscript, 2 subscript
    bool operator==(const CharProps &) const = default;
};

struct ParaProps
{
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;  // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
};

struct State
{
    CharProps chars;
    ParaProps para;
    int uc = 1;
    Destination destination = Destination::Text;
    Resume resume = Resume::None;
    bool ignorable = false; // \* seen: an unknown destination word skips the group
};

struct Run
{
    QString text;
    CharProps props;
};

struct Paragraph
{
    ParaProps props;
    std::vector<Run> runs;
};

struct Font
{
    QString name;
    int codePage = 1252;
};

enum class Kw {
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Upr, Ud,
    FontTable, ColorTable, F, FCharset, Cpg, Red, Green, Blue,
    Par, Row, Cell, Char,
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, Hidden, FontSize,
    Foreground, Background, Super, Sub, NoSuperSub,
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify, Left, Right, First, Before, After,
    Skip, Object, Result, Reading,
};

struct KeywordInfo
{
    Kw kw;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, KeywordInfo> &keywords()
{
    static const std::unordered_map<std::string_view, KeywordInfo> table = [] {
        std::unordered_map<std::string_view, KeywordInfo> t = {
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}}, {"deff", {Kw::Deff}}, {"uc", {Kw::Uc}}, {"u", {Kw::U}},
            {"upr", {Kw::Upr}}, {"ud", {Kw::Ud}},
            {"fonttbl", {Kw::FontTable}}, {"colortbl", {Kw::ColorTable}}, {"f", {Kw::F}},
            {"fcharset", {Kw::FCharset}}, {"cpg", {Kw::Cpg}},
            {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"par", {Kw::Par}}, {"sect", {Kw::Par}}, {"row", {Kw::Row}}, {"nestrow", {Kw::Row}},
            {"cell", {Kw::Cell}}, {"nestcell", {Kw::Cell}},
            {"tab", {Kw::Char, u'\t'}}, {"line", {Kw::Char, u'\u2028'}},
            {"emdash", {Kw::Char, u'\u2014'}}, {"endash", {Kw::Char, u'\u2013'}},
            {"emspace", {Kw::Char, u'\u2003'}}, {"enspace", {Kw::Char, u'\u2002'}},
            {"qmspace", {Kw::Char, u'\u2005'}}, {"bullet", {Kw::Char, u'\u2022'}},
            {"lquote", {Kw::Char, u'\u2018'}}, {"rquote", {Kw::Char, u'\u2019'}},
            {"ldblquote", {Kw::Char, u'\u201C'}}, {"rdblquote", {Kw::Char, u'\u201D'}},
            {"zwj", {Kw::Char, u'\u200D'}}, {"zwnj", {Kw::Char, u'\u200C'}},
            {"ltrmark", {Kw::Char, u'\u200E'}}, {"rtlmark", {Kw::Char, u'\u200F'}},
            {"plain", {Kw::Plain}}, {"b", {Kw::Bold}}, {"i", {Kw::Italic}},
            {"ulnone", {Kw::UnderlineNone}}, {"strike", {Kw::Strike}}, {"striked", {Kw::Strike}},
            {"v", {Kw::Hidden}}, {"fs", {Kw::FontSize}}, {"cf", {Kw::Foreground}},
            {"highlight", {Kw::Background}}, {"cb", {Kw::Background}},
            {"chcbpat", {Kw::Background}},
            {"super", {Kw::Super}}, {"sub", {Kw::Sub}}, {"nosupersub", {Kw::NoSuperSub}},
            {"pard", {Kw::Pard}}, {"ql", {Kw::AlignLeft}}, {"qc", {Kw::AlignCenter}},
            {"qr", {Kw::AlignRight}}, {"qj", {Kw::AlignJustify}}, {"qd", {Kw::AlignJustify}},
            {"li", {Kw::Left}}, {"ri", {Kw::Right}}, {"fi", {Kw::First}},
            {"sb", {Kw::Before}}, {"sa", {Kw::After}},
            {"object", {Kw::Object}}, {"result", {Kw::Result}},
            // Destinations whose text is read even when marked ignorable.
            {"fldrslt", {Kw::Reading}},
        };
        for (std::string_view u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth",
                                   "ulw", "ulwave", "ulhwave", "ululdbwave", "ulthd",
                                   "ulthdash", "ulldash", "ulthldash", "ulthdashd",
                                   "ulthdashdd"})
            t.emplace(u, KeywordInfo{Kw::Underline});
        // Groups whose content is not part of the visible text.
        for (std::string_view s :
             {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
              "atndate", "atnref", "fldinst", "generator", "nonshppict", "nonesttables", "pn",
              "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl",
              "themedata", "colorschememapping", "latentstyles", "datastore", "objdata", "xe",
              "tc", "txe", "bkmkstart", "bkmkend", "docvar", "template", "shpinst", "shprslt",
              "private"})
            t.emplace(s, KeywordInfo{Kw::Skip});
        return t;
    }();
    return table;
}

// Characters that are no text of the notes: control characters other than the tab, and the
// object replacement character, which inside a QTextDocument holds the place of an embedded
// object that the RTF does not give (a save drops it).
bool isNotText(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == QChar::ObjectReplacementCharacter;
}

bool isOn(const RtfToken &t)
{
    return !t.hasParameter || t.parameter != 0;
}

class Reader
{
public:
    Reader(const QByteArray &bytes, qsizetype start, const QFont &defaultFont)
        : m_bytes(bytes), m_start(start), m_defaultFamily(defaultFont.family()),
          m_defaultHalfPoints(rtfHalfPoints(defaultFont))
    {
        m_stack.reserve(64);
        m_stack.emplace_back();
        m_paragraphs.emplace_back();
    }

    void parse();
    // What build() puts in the document: its paragraphs, and its characters between them.
    qint64 paragraphCount() const { return qint64(m_paragraphs.size()); }
    qint64 characterCount() const;
    void build(QTextDocument &doc) const;

private:
    State &state() { return m_stack.back(); }

    void word(const RtfToken &t);
    void textWord(const KeywordInfo &info, const RtfToken &t);
    void fontTableText(std::string_view bytes);
    void colorTableText(std::string_view bytes);
    void commitFont();
    void endGroup();

    int codePageOf(int font) const;
    void prepareRun();
    void appendBytes(const char *bytes, qsizetype size);
    void appendChar(char16_t c);
    void appendUnicode(int value);
    void flushBytes();
    void finishRun();
    void endParagraph();

    QTextCharFormat charFormat(const CharProps &p) const;
    std::optional<QColor> color(int index, bool zeroIsAuto) const;

    const QByteArray &m_bytes;
    qsizetype m_start;
    QString m_defaultFamily;
    int m_defaultHalfPoints;

    RtfCodec m_codec;
    std::vector<State> m_stack;
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    std::vector<std::optional<QColor>> m_colors;

    // The font-table entry being read.
    bool m_fontPending = false;
    int m_fontId = 0;
    int m_fontCharset = -1;
    int m_fontCpg = 0;
    QByteArray m_fontName;

    // The colour-table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    // Fallback characters still to drop after \uN, and a high surrogate awaiting its pair.
    int m_skip = 0;
    char16_t m_highSurrogate = 0;

    std::vector<Paragraph> m_paragraphs;
    bool m_needParagraph = false;
    CharProps m_runProps;
    int m_runCodePage = 1252;
    QString m_runText;
    QByteArray m_runBytes;
};

void Reader::parse()
{
    RtfTokenizer tokenizer(m_bytes, m_start);
    for (;;) {
        const RtfToken t = tokenizer.next();
        switch (t.kind) {
        case RtfToken::Kind::End:
            if (m_fontPending)
                commitFont();
            finishRun();
            return;
        case RtfToken::Kind::GroupStart:
            m_skip = 0;
            if (int(m_stack.size()) > MaxDepth) {
                throw RtfError("The RTF groups are nested more than " + std::to_string(MaxDepth)
                               + " levels deep; the file is damaged");
            }
            m_stack.push_back(m_stack.back());
            state().ignorable = false;
            break;
        case RtfToken::Kind::GroupEnd:
            m_skip = 0;
            // A closing brace with no group open is a writer's slip; it is passed over.
            if (m_stack.size() > 1)
                endGroup();
            break;
        case RtfToken::Kind::Word:
            word(t);
            break;
        case RtfToken::Kind::Symbol:
            if (t.symbol == '*') {
                state().ignorable = true;
                break;
            }
            if (state().destination != Destination::Text)
                break;
            if (m_skip > 0) {
                --m_skip;
                break;
            }
            switch (t.symbol) {
            case '\\':
            case '{':
            case '}':
                appendChar(char16_t(t.symbol));
                break;
            case '~': appendChar(u'\u00A0'); break;
            case '-': appendChar(u'\u00AD'); break;
            case '_': appendChar(u'\u2011'); break;
            default: break;
            }
            break;
        case RtfToken::Kind::Hex: {
            const Destination d = state().destination;
            if (d == Destination::FontTable) {
                m_fontName.append(char(t.byte));
            } else if (d == Destination::Text) {
                if (m_skip > 0)
                    --m_skip;
                else
                    appendBytes(reinterpret_cast<const char *>(&t.byte), 1);
            }
            break;
        }
        case RtfToken::Kind::Text: {
            const Destination d = state().destination;
            if (d == Destination::Text) {
                std::string_view bytes = t.word;
                const auto dropped = std::min<size_t>(size_t(m_skip), bytes.size());
                m_skip -= int(dropped);
                bytes.remove_prefix(dropped);
                if (!bytes.empty())
                    appendBytes(bytes.data(), qsizetype(bytes.size()));
            } else if (d == Destination::FontTable) {
                fontTableText(t.word);
            } else if (d == Destination::ColorTable) {
                colorTableText(t.word);
            }
            break;
        }
        case RtfToken::Kind::Binary:
            // Picture and object data is never text; it still counts as one fallback character.
            if (state().destination == Destination::Text && m_skip > 0)
                --m_skip;
            break;
        }
    }
}

void Reader::endGroup()
{
    if (state().destination == Destination::FontTable && m_fontPending)
        commitFont();
    m_stack.pop_back();
}

void Reader::word(const RtfToken &t)
{
    const auto &table = keywords();
    const auto it = table.find(t.word);
    State &s = state();

    if (s.ignorable) {
        // \* before a destination we do not read: the whole group is skipped.
        s.ignorable = false;
        const bool reading = it != table.end()
                             && (it->second.kw == Kw::Reading || it->second.kw == Kw::Ud);
        if (!reading) {
            s.destination = Destination::Skip;
            s.resume = Resume::None;
            return;
        }
    }
    if (it == table.end())
        return; // words we do not model are passed over; their text stays

    const KeywordInfo &info = it->second;
    switch (s.destination) {
    case Destination::Skip:
        if ((info.kw == Kw::Result && s.resume == Resume::Result)
            || (info.kw == Kw::Ud && s.resume == Resume::UnicodeText)) {
            s.destination = Destination::Text;
            s.resume = Resume::None;
        }
        return;
    case Destination::FontTable:
        switch (info.kw) {
        case Kw::F:
            if (m_fontPending)
                commitFont();
            m_fontPending = true;
            m_fontId = t.parameter;
            m_fontCharset = -1;
            m_fontCpg = 0;
            m_fontName.clear();
            break;
        case Kw::FCharset: m_fontCharset = t.parameter; break;
        case Kw::Cpg: m_fontCpg = t.parameter; break;
        default: break;
        }
        return;
    case Destination::ColorTable:
        switch (info.kw) {
        case Kw::Red: m_red = std::clamp(t.parameter, 0, 255); m_colorSet = true; break;
        case Kw::Green: m_green = std::clamp(t.parameter, 0, 255); m_colorSet = true; break;
        case Kw::Blue: m_blue = std::clamp(t.parameter, 0, 255); m_colorSet = true; break;
        default: break;
        }
        return;
    case Destination::Text:
        textWord(info, t);
        return;
    }
}

void Reader::textWord(const KeywordInfo &info, const RtfToken &t)
{
    State &s = state();
    if (m_skip > 0) { // a control word standing as the fallback of \uN
        --m_skip;
        return;
    }
    const int p = t.parameter;
    auto twips = [&] { return std::clamp(p, -200000, 200000); };

    switch (info.kw) {
    case Kw::Ansi: m_documentCodePage = 1252; break;
    case Kw::Mac: m_documentCodePage = 10000; break;
    case Kw::Pc: m_documentCodePage = 437; break;
    case Kw::Pca: m_documentCodePage = 850; break;
    case Kw::AnsiCpg: m_documentCodePage = p > 0 ? p : 1252; break;
    case Kw::Deff: m_defaultFont = p; break;
    case Kw::Uc: s.uc = std::clamp(p, 0, 255); break;
    case Kw::U:
        appendUnicode(p);
        m_skip = s.uc;
        break;
    case Kw::Upr:
        s.destination = Destination::Skip;
        s.resume = Resume::UnicodeText;
        break;
    case Kw::FontTable:
        s.destination = Destination::FontTable;
        break;
    case Kw::ColorTable:
        s.destination = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
        break;
    case Kw::F: s.chars.font = p; break;
    case Kw::Par:
    case Kw::Row: endParagraph(); break;
    case Kw::Cell: appendChar(u'\t'); break;
    case Kw::Char: appendChar(info.ch); break;
    case Kw::Plain: s.chars = CharProps(); break;
    case Kw::Bold: s.chars.bold = isOn(t); break;
    case Kw::Italic: s.chars.italic = isOn(t); break;
    case Kw::Underline: s.chars.underline = isOn(t); break;
    case Kw::UnderlineNone: s.chars.underline = false; break;
    case Kw::Strike: s.chars.strike = isOn(t); break;
    case Kw::Hidden: s.chars.hidden = isOn(t); break;
    case Kw::FontSize: s.chars.halfPoints = t.hasParameter && p > 0 ? std::min(p, 3276) : 24; break;
    case Kw::Foreground: s.chars.foreground = p; break;
    case Kw::Background: s.chars.background = p; break;
    case Kw::Super: s.chars.vertical = 1; break;
    case Kw::Sub: s.chars.vertical = 2; break;
    case Kw::NoSuperSub: s.chars.vertical = 0; break;
    case Kw::Pard: s.para = ParaProps(); break;
    case Kw::AlignLeft: s.para.align = 0; break;
    case Kw::AlignCenter: s.para.align = 1; break;
    case Kw::AlignRight: s.para.align = 2; break;
    case Kw::AlignJustify: s.para.align = 3; break;
    case Kw::Left: s.para.left = twips(); break;
    case Kw::Right: s.para.right = twips(); break;
    case Kw::First: s.para.first = twips(); break;
    case Kw::Before: s.para.before = std::max(0, twips()); break;
    case Kw::After: s.para.after = std::max(0, twips()); break;
    case Kw::Skip:
        s.destination = Destination::Skip;
        s.resume = Resume::None;
        break;
    case Kw::Object:
        s.destination = Destination::Skip;
        s.resume = Resume::Result;
        break;
    default: break;
    }
}

void Reader::fontTableText(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == ';') {
            if (m_fontPending)
                commitFont();
        } else if (m_fontPending) {
            m_fontName.append(c);
        }
    }
}

void Reader::colorTableText(std::string_view bytes)
{
    for (char c : bytes) {
        if (c != ';')
            continue;
        m_colors.push_back(m_colorSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue))
                                      : std::nullopt);
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }
}

void Reader::commitFont()
{
    Font font;
    font.codePage = m_fontCpg > 0 ? m_fontCpg
                                  : RtfCodec::codePageForCharset(m_fontCharset, m_documentCodePage);
    // A symbol font's name is still ordinary text.
    const int nameCodePage = font.codePage == RtfCodec::SymbolCodePage ? 1252 : font.codePage;
    font.name = m_codec.decode(nameCodePage, m_fontName).trimmed();
    m_fonts.insert(m_fontId, font);
    m_fontPending = false;
    m_fontName.clear();
}

int Reader::codePageOf(int font) const
{
    const auto it = m_fonts.constFind(font >= 0 ? font : m_defaultFont);
    return it == m_fonts.constEnd() ? m_documentCodePage : it->codePage;
}

void Reader::prepareRun()
{
    if (m_needParagraph) {
        finishRun();
        m_paragraphs.emplace_back();
        m_needParagraph = false;
    }
    const State &s = m_stack.back();
    const int codePage = codePageOf(s.chars.font);
    if (!(s.chars == m_runProps) || codePage != m_runCodePage) {
        finishRun();
        m_runProps = s.chars;
        m_runCodePage = codePage;
    }
    m_paragraphs.back().props = s.para;
    if (m_highSurrogate) { // a high surrogate never followed by its low half
        m_highSurrogate = 0;
        flushBytes();
        m_runText.append(QChar(QChar::ReplacementCharacter));
    }
}

void Reader::appendBytes(const char *bytes, qsizetype size)
{
    if (state().chars.hidden)
        return;
    // Control bytes are not text (a damaged \'hh, the NUL some writers put after the
    // document). No code page uses them inside a multi-byte character, so they go here.
    const auto isNoise = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; };
    if (std::any_of(bytes, bytes + size, isNoise)) {
        QByteArray kept(bytes, size);
        kept.removeIf(isNoise);
        if (kept.isEmpty())
            return;
        prepareRun();
        m_runBytes.append(kept);
        return;
    }
    prepareRun();
    m_runBytes.append(bytes, size);
}

void Reader::appendChar(char16_t c)
{
    if (state().chars.hidden)
        return;
    prepareRun();
    flushBytes();
    m_runText.append(QChar(c));
}

void Reader::appendUnicode(int value)
{
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0xFFFF) {
        appendChar(u'\uFFFD');
        return;
    }
    const auto c = char16_t(value);
    if (isNotText(c))
        return;
    if (QChar::isHighSurrogate(c)) {
        if (state().chars.hidden)
            return;
        prepareRun(); // settles an earlier unpaired high surrogate
        m_highSurrogate = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        if (state().chars.hidden)
            return;
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        prepareRun();
        flushBytes();
        if (high) {
            m_runText.append(QChar(high));
            m_runText.append(QChar(c));
        } else {
            m_runText.append(QChar(QChar::ReplacementCharacter));
        }
        return;
    }
    appendChar(c);
}

void Reader::flushBytes()
{
    if (m_runBytes.isEmpty())
        return;
    const qsizetype from = m_runText.size();
    m_codec.decode(m_runCodePage, m_runBytes.constData(), m_runBytes.size(), m_runText);
    m_runBytes.clear();
    // Control bytes were dropped before decoding, but a code page that is not built on ASCII
    // (the EBCDIC ones) decodes plain letters to control characters.
    const auto kept = std::remove_if(m_runText.begin() + from, m_runText.end(),
                                     [](QChar c) { return isNotText(c.unicode()); });
    m_runText.truncate(kept - m_runText.begin());
}

void Reader::finishRun()
{
    flushBytes();
    if (m_runText.isEmpty())
        return;
    // A paragraph separator inside a run becomes a line break.
    m_runText.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    if (!m_runText.isEmpty()) {
        m_paragraphs.back().runs.push_back(Run{m_runText, m_runProps});
        m_runText.clear();
    }
}

void Reader::endParagraph()
{
    if (m_highSurrogate)
        prepareRun();
    finishRun();
    if (m_needParagraph)
        m_paragraphs.emplace_back();
    m_paragraphs.back().props = state().para;
    // The next text opens a new paragraph; a final \par thus adds no empty one.
    m_needParagraph = true;
}

std::optional<QColor> Reader::color(int index, bool zeroIsAuto) const
{
    if (index < 0 || size_t(index) >= m_colors.size() || (zeroIsAuto && index == 0))
        return std::nullopt;
    return m_colors[size_t(index)];
}

QTextCharFormat Reader::charFormat(const CharProps &p) const
{
    QTextCharFormat format;
    const auto font = m_fonts.constFind(p.font >= 0 ? p.font : m_defaultFont);
    if (font != m_fonts.constEnd() && !font->name.isEmpty()
        && font->name.compare(m_defaultFamily, Qt::CaseInsensitive) != 0) {
        format.setFontFamilies(QStringList{font->name});
        // QTextDocument files its formats under a hash that passes over a list of families,
        // so with many fonts every insertion would compare its format with all those that
        // differ only in family (minutes for a file of a megabyte). The name once more as a
        // plain text property spreads them over the hash; it changes nothing shown.
        format.setProperty(FamilyHashKey, font->name);
    }
    if (p.halfPoints != m_defaultHalfPoints)
        format.setFontPointSize(p.halfPoints / 2.0);
    if (p.bold)
        format.setFontWeight(QFont::Bold);
    if (p.italic)
        format.setFontItalic(true);
    if (p.underline)
        format.setFontUnderline(true);
    if (p.strike)
        format.setFontStrikeOut(true);
    if (const auto c = color(p.foreground, false))
        format.setForeground(*c);
    if (const auto c = color(p.background, true))
        format.setBackground(*c);
    if (p.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (p.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

QTextBlockFormat blockFormat(const ParaProps &p)
{
    QTextBlockFormat format;
    switch (p.align) {
    case 1: format.setAlignment(Qt::AlignHCenter); break;
    case 2: format.setAlignment(Qt::AlignRight); break;
    case 3: format.setAlignment(Qt::AlignJustify); break;
    default: break;
    }
    // Twips to pixels at 96 pixels per inch.
    if (p.left)
        format.setLeftMargin(p.left / 15.0);
    if (p.right)
        format.setRightMargin(p.right / 15.0);
    if (p.first)
        format.setTextIndent(p.first / 15.0);
    if (p.before)
        format.setTopMargin(p.before / 15.0);
    if (p.after)
        format.setBottomMargin(p.after / 15.0);
    return format;
}

qint64 Reader::characterCount() const
{
    // Runs hold no paragraph breaks (a separator inside one became a line break), so each
    // paragraph but the last adds one character, its break.
    qint64 characters = paragraphCount() - 1;
    for (const Paragraph &paragraph : m_paragraphs) {
        for (const Run &run : paragraph.runs)
            characters += run.text.size();
    }
    return characters;
}

void Reader::build(QTextDocument &doc) const
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    // One edit block for the whole document: outside one, every insertion lays out its
    // paragraph again to place the cursor, which is quadratic in the runs of a paragraph.
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph &paragraph : m_paragraphs) {
        if (first)
            cursor.setBlockFormat(blockFormat(paragraph.props));
        else
            cursor.insertBlock(blockFormat(paragraph.props), QTextCharFormat());
        first = false;
        for (const Run &run : paragraph.runs)
            cursor.insertText(run.text, charFormat(run.props));
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

} // namespace

void readRtf(const QByteArray &bytes, QTextDocument &doc, const RtfSizeCheck &checkSize)
{
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t'
                                    || bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    if (!QByteArrayView(bytes).sliced(start).startsWith("{\\rtf"))
        throw RtfError("The data is not RTF: it does not begin with \"{\\rtf\"");

    Reader reader(bytes, start, doc.defaultFont());
    reader.parse();
    if (checkSize)
        checkSize(reader.paragraphCount(), reader.characterCount());
    reader.build(doc);
}

} // namespace quintavio
