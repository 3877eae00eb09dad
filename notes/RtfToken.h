#pragma once

#include <cstdint>
#include <string_view>

namespace quintavio {

// One lexical unit of an RTF byte stream. Views point into the bytes being read.
struct RtfToken
{
    enum class Kind {
        End,        // end of the bytes
        GroupStart, // {
        GroupEnd,   // }
        Word,       // \letters with an optional numeric parameter
        Symbol,     // \ and one non-letter, such as \~ or \*
        Hex,        // \'hh: one byte of text in the current code page
        Text,       // a run of raw text bytes (line breaks excluded)
        Binary,     // the data of \binN
    };

    Kind kind = Kind::End;
    std::string_view word;  // Word: the letters; Text and Binary: the bytes
    bool hasParameter = false;
    std::int32_t parameter = 0;
    char symbol = 0;        // Symbol: the character after the backslash
    unsigned char byte = 0; // Hex: the byte value
};

} // namespace quintavio
