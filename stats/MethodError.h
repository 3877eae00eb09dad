#pragma once

#include "common/InputError.h"

#include <QString>
#include <QStringList>

namespace quintavio::stats {

// What is wrong in a method file, at a line and column (both from 1), worded in English
// for the command line and in Italian for the window from the one table in
// MethodError.cpp. what() is english(); the window marks the place and words it in Italian.
class MethodError : public InputError
{
public:
    enum class Kind {
        NotUtf8,            // the line is not UTF-8 text
        ExpectedKey,        // a line that is neither "key: value", a comment nor blank
        UnknownKey,         // arguments: the key
        RepeatedKey,        // the key, the line where it was first given
        MissingKey,         // the key
        EmptyValue,         // the key
        UnexpectedCharacter, // the character
        ExpectedTerm,       // found
        ExpectedClosing,    // found: ")" was expected
        ExpectedArgument,   // the function, found: "," or ")" was expected
        ArgumentCount,      // the function, how many it takes
        UnknownFunction,    // the name
        ExpectedOpening,    // the function, found: "(" was expected after its name
        BadPosition,        // the term (BA6, BA0)
        NumberTooLong,      // the digits
        ExpectedComparison, // found
        ExpectedNumbersEnd, // found: an operator, "," or the end of the line was expected
        ExpectedConditionEnd, // found: an operator, e, o, or the end of the line
        SecondName,         // the new name, the name already used
        ReservedName,       // the name (e, o)
        UnknownSorte,       // the text
        UnknownWheel,       // the text
        NoWheels,           // the key
        BadWholeNumber,     // the key, the text, the lowest, the highest
        TooFewNumbers,      // the sorte, the numbers it needs, the expressions given
        TooManyNumbers,     // the expressions given, the most allowed
        TooDeep,            // the most parentheses and functions one inside another
        ControlCharacter,   // the character, written \xNN or U+NNNN
        WheelWithoutPosition, // the wheel's code as written (NA)
    };

    // `found` is what stood where something else was expected; empty for the end of the line.
    MethodError(int line, int column, Kind kind, QStringList arguments = {}, QString found = {});

    int line() const { return m_line; }
    int column() const { return m_column; }
    Kind kind() const { return m_kind; }
    const QStringList &arguments() const { return m_arguments; }
    const QString &found() const { return m_found; }

    // "line 3, column 9: expected ... but found \"x\"" without the file's name.
    QString english() const;
    // "riga 3, colonna 9: atteso ..., trovato \"x\"".
    QString italian() const;
    // The reason alone, without the place.
    QString englishReason() const;
    QString italianReason() const;

private:
    int m_line;
    int m_column;
    Kind m_kind;
    QStringList m_arguments;
    QString m_found;
};

} // namespace quintavio::stats
