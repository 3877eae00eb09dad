#pragma once

#include "notes/RtfToken.h"

#include <QByteArray>

namespace quintavio {

// Splits RTF bytes into tokens without decoding them. Line breaks (CR, LF) between tokens and
// inside text are ignorable, a backslash followed by a line break is a paragraph mark, and
// \binN hands over the next N bytes untouched, braces and backslashes included.
class RtfTokenizer
{
public:
    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(const QByteArray &bytes, qsizetype start = 0);

    // The next token; RtfError when \binN claims more bytes than remain.
    RtfToken next();

    qsizetype position() const { return m_pos; }

private:
    RtfToken readControl();

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos;
};

} // namespace quintavio
