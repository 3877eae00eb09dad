#pragma once

#include "stats/MethodCondition.h"
#include "stats/MethodError.h"
#include "stats/MethodExpression.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quintavio::stats {

// Reads the value of "numeri" (expressions separated by commas) or of "condizione" (a
// comparison of expressions, joined by e and o, with parentheses) from one line of a
// method file. Function names, wheel codes and the varying name are case-insensitive.
// What cannot be read throws MethodError at the place where reading stopped; inside, the
// reading goes by return values, so that trying a group and going back costs no throw.
class MethodExpressionParser
{
public:
    // `value` starts at `column` (from 1) of line `line`, for the errors.
    MethodExpressionParser(QStringView value, int line, int column);

    std::vector<MethodExpression> parseNumbers();
    MethodCondition parseCondition();

    // The wheels read by the positions met (bit w for wheel w).
    unsigned wheelsRead() const { return m_wheelsRead; }
    // The varying name met, lower case, and where it first stands; empty when none.
    const QString &name() const { return m_name; }
    int nameColumn() const { return m_nameColumn; }
    // A name already used elsewhere in the file: another one is an error.
    void setKnownName(const QString &name) { m_name = name; }

    // Parentheses and functions nested at most this deep.
    static constexpr int kMostNesting = 12;

private:
    struct Token
    {
        enum class Type { Number, Identifier, Symbol, End } type = Type::End;
        QString text;
        int column = 0;
    };

    bool tokenize(QStringView value, int column);
    const Token &current() const { return m_tokens[m_at]; }
    bool isSymbol(const char *symbol) const;
    bool fail(MethodError::Kind kind, const Token &at, QStringList arguments = {}, bool withFound = false);

    bool expression(MethodExpression *out, int depth);
    bool term(MethodExpression *out, int depth);
    bool factor(MethodExpression *out, int depth);
    bool function(MethodExpression *out, int depth);
    bool disjunction(MethodCondition *out, int depth);
    bool conjunction(MethodCondition *out, int depth);
    bool comparisonOrGroup(MethodCondition *out, int depth);
    bool comparison(MethodCondition *out, int depth);

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    int m_line = 0;
    std::optional<MethodError> m_error; // the failure that stopped the reading, or the one kept while going back
    bool m_failed = false;
    unsigned m_wheelsRead = 0;
    QString m_name;
    int m_nameColumn = 0;
};

} // namespace quintavio::stats
