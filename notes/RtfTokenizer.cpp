/*
 * Walks a byte buffer from front to back and cuts it into RTF tokens, one for each call of next().
 * next() skips line breaks, handles braces and raw text itself, and passes a backslash to
 * readControl(), which reads words, symbols, hex bytes and binary blocks. The read position is the
 * only state that changes, so nesting of groups and decoding of text are left to the caller.
 */
#include "notes/RtfTokenizer.h"

#include "notes/RtfError.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace quintavio {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Keeps a bare pointer into the array, so the bytes must stay alive and unchanged while the
// tokenizer or a view from one of its tokens is in use. `start` is not checked and must lie
// between 0 and the size.
RtfTokenizer::RtfTokenizer(const QByteArray &bytes, qsizetype start)
    : m_data(bytes.constData()), m_size(bytes.size()), m_pos(start)
{
}

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_size && (m_data[m_pos] == '\r' || m_data[m_pos] == '\n'))
        ++m_pos;
    RtfToken token;
    // The untouched token has kind End, and further calls return it again.
    if (m_pos >= m_size)
        return token;

    switch (m_data[m_pos]) {
    case '{':
        ++m_pos;
        token.kind = RtfToken::Kind::GroupStart;
        return token;
    case '}':
        ++m_pos;
        token.kind = RtfToken::Kind::GroupEnd;
        return token;
    case '\\':
        return readControl();
    default:
        break;
    }

    // The byte here is none of the stop characters, so the run holds at least one byte. A line
    // break ends it, so text on two lines arrives as two tokens.
    const qsizetype start = m_pos;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    token.kind = RtfToken::Kind::Text;
    token.word = std::string_view(m_data + start, size_t(m_pos - start));
    return token;
}

RtfToken RtfTokenizer::readControl()
{
    RtfToken token;
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return token; // a lone backslash at the very end carries nothing

    const char c = m_data[m_pos];
    if (c == '\r' || c == '\n') {
        // A backslash before a line break is a paragraph mark (TextEdit writes them).
        ++m_pos;
        if (c == '\r' && m_pos < m_size && m_data[m_pos] == '\n')
            ++m_pos;
        token.kind = RtfToken::Kind::Word;
        token.word = "par";
        return token;
    }

    if (c == '\'') {
        ++m_pos;
        int value = 0;
        // \'4} stops at the brace, giving byte 04 and leaving the brace to close its group.
        for (int i = 0; i < 2 && m_pos < m_size; ++i) {
            const char h = m_data[m_pos];
            if (h == '\\' || h == '{' || h == '}' || h == '\r' || h == '\n')
                break;
            // A damaged digit is taken as a missing one, as Word does: \'3? is the byte 03.
            const int digit = hexValue(h);
            if (digit >= 0)
                value = value * 16 + digit;
            ++m_pos;
        }
        token.kind = RtfToken::Kind::Hex;
        token.byte = static_cast<unsigned char>(value);
        return token;
    }

    if (!isLetter(c)) {
        ++m_pos;
        token.kind = RtfToken::Kind::Symbol;
        token.symbol = c;
        return token;
    }

    // A word longer than the format allows is read whole and matches no known word.
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    token.kind = RtfToken::Kind::Word;
    token.word = std::string_view(m_data + start, size_t(m_pos - start));

    // A minus counts only with a digit behind it: \li-20 has the parameter -20, while in \b-x the
    // minus stays as text.
    const bool negative = m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
    if (negative || (m_pos < m_size && isDigit(m_data[m_pos]))) {
        if (negative)
            ++m_pos;
        std::int64_t value = 0;
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            // Keep reading an absurdly long number, but stop its value from growing.
            if (value < (std::int64_t(1) << 40))
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            value = -value;
        // An overlong number can reach about ten times 2^40 above, which still fits 64 bits; the
        // clamp brings it into the parameter's range.
        value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
        token.hasParameter = true;
        token.parameter = static_cast<std::int32_t>(value);
    }
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos; // the delimiting space belongs to the word

    if (token.word == "bin") {
        // A missing, zero or negative length gives an empty block. The data begins after the
        // delimiting space skipped above.
        const qsizetype length = token.hasParameter && token.parameter > 0 ? token.parameter : 0;
        if (length > m_size - m_pos) {
            throw RtfError("The RTF data is cut short: a block of " + std::to_string(length)
                           + " bytes of binary data (\\bin) runs past the end of the file");
        }
        token.kind = RtfToken::Kind::Binary;
        token.word = std::string_view(m_data + m_pos, size_t(length));
        m_pos += length;
    }
    return token;
}

} // namespace quintavio
