#include "notes/RtfCodec.h"

#include <QtEndian>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace quintavio {

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

QByteArray iconvName(int codePage)
{
    if (codePage == 10000)
        return QByteArrayLiteral("MACINTOSH");
    return "CP" + QByteArray::number(codePage);
}

// The Windows-1252 bytes 0x80..0xFF as Unicode, read once through iconv; 0 where the code
// page leaves a byte undefined.
const std::array<char16_t, 128> &windows1252Upper()
{
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> t{};
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        if (cd == NoConverter)
            return t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in = char(b);
            char out[4] = {};
            char *inPtr = &in;
            char *outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 2)
                t[b - 0x80] = qFromLittleEndian<quint16>(out);
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

} // namespace

RtfCodec::RtfCodec() = default;

RtfCodec::~RtfCodec()
{
    for (void *cd : std::as_const(m_converters)) {
        if (cd)
            iconv_close(static_cast<iconv_t>(cd));
    }
}

void *RtfCodec::converter(int codePage)
{
    auto it = m_converters.constFind(codePage);
    if (it != m_converters.constEnd())
        return it.value();
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).constData());
    void *stored = cd == NoConverter ? nullptr : static_cast<void *>(cd);
    m_converters.insert(codePage, stored);
    return stored;
}

void RtfCodec::decode(int codePage, const char *bytes, qsizetype size, QString &out)
{
    m_lastClean = true;
    if (size <= 0)
        return;

    // Plain ASCII reads the same in every code page we decode except the symbol one.
    if (codePage != SymbolCodePage) {
        qsizetype i = 0;
        while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80)
            ++i;
        if (i == size) {
            out.append(QLatin1String(bytes, size));
            return;
        }
    }

    if (codePage == SymbolCodePage) {
        // Symbol fonts map their glyph codes into the private-use block at U+F000.
        out.reserve(out.size() + size);
        for (qsizetype i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out.append(b == 0x20 ? QChar(u' ') : QChar(char16_t(0xF000 + b)));
        }
        return;
    }

    void *handle = converter(codePage);
    if (!handle)
        handle = converter(1252);
    if (!handle) { // no iconv module at all: keep what is ASCII
        for (qsizetype i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out.append(b < 0x80 ? QChar(char16_t(b)) : QChar(QChar::ReplacementCharacter));
        }
        m_lastClean = false;
        return;
    }
    auto cd = static_cast<iconv_t>(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    const qsizetype start = out.size();
    // Every code page here yields at most two UTF-16 units per byte.
    out.resize(start + 2 * size + 2);
    char *outBase = reinterpret_cast<char *>(out.data() + start);
    char *outPtr = outBase;
    size_t outLeft = size_t(2 * size + 2) * 2;
    char *inPtr = const_cast<char *>(bytes);
    size_t inLeft = size_t(size);

    auto putReplacement = [&] {
        if (outLeft >= 2) {
            qToLittleEndian<quint16>(0xFFFD, outPtr);
            outPtr += 2;
            outLeft -= 2;
        }
        m_lastClean = false;
    };

    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ) {
            putReplacement();
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (errno == EINVAL) { // a lead byte without its trail at the end
            putReplacement();
            break;
        } else { // E2BIG cannot happen with the room given; stop rather than loop
            break;
        }
    }
    const qsizetype written = (outPtr - outBase) / 2;
    char16_t *units = reinterpret_cast<char16_t *>(outBase);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qsizetype i = 0; i < written; ++i)
            units[i] = qFromLittleEndian(units[i]);
    }
    out.resize(start + written);
}

QString RtfCodec::decode(int codePage, const QByteArray &bytes)
{
    QString out;
    decode(codePage, bytes.constData(), bytes.size(), out);
    return out;
}

bool RtfCodec::decodesCleanly(int codePage, const QByteArray &bytes)
{
    QString ignored;
    decode(codePage, bytes.constData(), bytes.size(), ignored);
    return m_lastClean;
}

int RtfCodec::codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return SymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage; // 1 (default) and anything unknown
    }
}

std::optional<unsigned char> RtfCodec::toWindows1252(char16_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<unsigned char>(c); // the upper half matches Latin-1
    const auto &upper = windows1252Upper();
    for (int i = 0; i < 0x20; ++i) {
        if (upper[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace quintavio
