#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace quintavio {

// Conversion between the legacy code pages found in RTF files and Unicode, through the C
// library's iconv. One converter per code page is opened on first use and kept.
class RtfCodec
{
public:
    // Pseudo code page of fonts with \fcharset2: their bytes are glyph codes of a symbol font.
    static constexpr int SymbolCodePage = 42;

    RtfCodec();
    ~RtfCodec();
    RtfCodec(const RtfCodec &) = delete;
    RtfCodec &operator=(const RtfCodec &) = delete;

    // Appends the text of `bytes` in Windows code page `codePage` to `out`. Bytes that are not
    // valid in that code page become U+FFFD; an unknown code page is read as Windows-1252.
    void decode(int codePage, const char *bytes, qsizetype size, QString &out);
    QString decode(int codePage, const QByteArray &bytes);

    // Whether `bytes` decode in `codePage` without a single invalid byte.
    bool decodesCleanly(int codePage, const QByteArray &bytes);

    // The code page that a font's \fcharset stands for; `documentCodePage` for the
    // "default" and unknown charsets.
    static int codePageForCharset(int charset, int documentCodePage);

    // The Windows-1252 byte of `c`, when that code page has it (ASCII included).
    static std::optional<unsigned char> toWindows1252(char16_t c);

private:
    void *converter(int codePage);

    QHash<int, void *> m_converters;
    bool m_lastClean = true;
};

} // namespace quintavio
