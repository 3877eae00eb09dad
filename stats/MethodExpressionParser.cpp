#include "stats/MethodExpressionParser.h"

#include <algorithm>

namespace quintavio::stats {

namespace {

constexpr int kMostDigits = 9;

struct Function
{
    const char *name;
    MethodExpression::Op op;
    int arguments;
};

constexpr Function kFunctions[] = {{"diam", MethodExpression::Op::Diam, 1},
                                   {"dist", MethodExpression::Op::Dist, 2},
                                   {"fig", MethodExpression::Op::Fig, 1},
                                   {"cad", MethodExpression::Op::Cad, 1},
                                   {"rett", MethodExpression::Op::Rett, 3}};

const Function *functionNamed(const QString &name)
{
    for (const Function &f : kFunctions) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

bool isJoinWord(const QString &word)
{
    return word.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0;
}

} // namespace

MethodExpressionParser::MethodExpressionParser(QStringView value, int line, int column)
    : m_line(line)
{
    tokenize(value, column);
}

bool MethodExpressionParser::tokenize(QStringView value, int column)
{
    qsizetype i = 0;
    while (i < value.size()) {
        const QChar c = value[i];
        const int at = column + int(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
        token.column = at;
        if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < value.size() && value[j].isDigit() && value[j].unicode() < 128)
                ++j;
            token.type = Token::Type::Number;
            token.text = value.mid(i, j - i).toString();
            i = j;
        } else if (c.unicode() < 128 && (c.isLetter() || c == QLatin1Char('_'))) {
            qsizetype j = i;
            while (j < value.size() && value[j].unicode() < 128
                   && (value[j].isLetterOrNumber() || value[j] == QLatin1Char('_')))
                ++j;
            token.type = Token::Type::Identifier;
            token.text = value.mid(i, j - i).toString();
            i = j;
        } else {
            static const char *const symbols[] = {"<>", "<=", ">=", "+", "-", "*", "(", ")", ",", "=", "<", ">"};
            for (const char *symbol : symbols) {
                if (value.mid(i).startsWith(QLatin1String(symbol))) {
                    token.type = Token::Type::Symbol;
                    token.text = QLatin1String(symbol);
                    break;
                }
            }
            if (token.type != Token::Type::Symbol) {
                // A character outside the language: say so there and stop reading.
                m_tokens.push_back(token);
                fail(MethodError::Kind::UnexpectedCharacter, token, {QString(c)});
                m_tokens.back().type = Token::Type::End;
                return false;
            }
            i += token.text.size();
        }
        m_tokens.push_back(token);
    }
    Token end;
    end.column = column + int(value.size());
    m_tokens.push_back(end);
    return true;
}

bool MethodExpressionParser::isSymbol(const char *symbol) const
{
    return current().type == Token::Type::Symbol && current().text == QLatin1String(symbol);
}

bool MethodExpressionParser::fail(MethodError::Kind kind, const Token &at, QStringList arguments, bool withFound)
{
    if (m_failed)
        return false;
    m_failed = true;
    m_error.emplace(m_line, at.column, kind, std::move(arguments),
                    withFound && at.type != Token::Type::End ? at.text : QString());
    return false;
}

std::vector<MethodExpression> MethodExpressionParser::parseNumbers()
{
    std::vector<MethodExpression> expressions;
    if (m_failed)
        throw *m_error;
    for (;;) {
        MethodExpression e;
        if (!expression(&e, 0))
            throw *m_error;
        expressions.push_back(std::move(e));
        if (current().type == Token::Type::End)
            return expressions;
        if (!isSymbol(",")) {
            fail(MethodError::Kind::ExpectedNumbersEnd, current(), {}, true);
            throw *m_error;
        }
        ++m_at;
    }
}

MethodCondition MethodExpressionParser::parseCondition()
{
    MethodCondition condition;
    if (m_failed || !disjunction(&condition, 0))
        throw *m_error;
    if (current().type != Token::Type::End) {
        fail(MethodError::Kind::ExpectedConditionEnd, current(), {}, true);
        throw *m_error;
    }
    return condition;
}

bool MethodExpressionParser::expression(MethodExpression *out, int depth)
{
    if (!term(out, depth))
        return false;
    while (isSymbol("+") || isSymbol("-")) {
        const auto op = isSymbol("+") ? MethodExpression::Op::Add : MethodExpression::Op::Subtract;
        ++m_at;
        if (!term(out, depth))
            return false;
        out->append(op);
    }
    return true;
}

bool MethodExpressionParser::term(MethodExpression *out, int depth)
{
    if (!factor(out, depth))
        return false;
    while (isSymbol("*")) {
        ++m_at;
        if (!factor(out, depth))
            return false;
        out->append(MethodExpression::Op::Multiply);
    }
    return true;
}

bool MethodExpressionParser::factor(MethodExpression *out, int depth)
{
    const Token &token = current();
    if (token.type == Token::Type::Number) {
        if (token.text.size() > kMostDigits)
            return fail(MethodError::Kind::NumberTooLong, token, {token.text});
        out->append(MethodExpression::Op::Number, token.text.toLongLong());
        ++m_at;
        return true;
    }
    if (isSymbol("(")) {
        if (depth >= kMostNesting)
            return fail(MethodError::Kind::TooDeep, token, {QString::number(kMostNesting)});
        ++m_at;
        if (!expression(out, depth + 1))
            return false;
        if (!isSymbol(")"))
            return fail(MethodError::Kind::ExpectedClosing, current(), {}, true);
        ++m_at;
        return true;
    }
    if (token.type != Token::Type::Identifier)
        return fail(MethodError::Kind::ExpectedTerm, token, {}, true);

    const QString &word = token.text;
    const bool hasDigit = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
    if (hasDigit) {
        // A wheel's position: its code and 1 to 5 (BA1, rn5).
        const int wheel = word.size() >= 3 ? wheelFromCode(QStringView(word).left(2)) : -1;
        bool isNumber = false;
        const int position = word.mid(2).toInt(&isNumber);
        if (wheel < 0 || wheel >= wheelsWithNational || !isNumber)
            return fail(MethodError::Kind::ExpectedTerm, token, {}, true);
        if (position < 1 || position > numbersPerWheel)
            return fail(MethodError::Kind::BadPosition, token, {word});
        out->append(MethodExpression::Op::Position, wheel * numbersPerWheel + position - 1);
        m_wheelsRead |= 1u << wheel;
        ++m_at;
        return true;
    }
    const bool called = m_at + 1 < m_tokens.size() && m_tokens[m_at + 1].type == Token::Type::Symbol
                        && m_tokens[m_at + 1].text == QLatin1String("(");
    if (called || functionNamed(word))
        return function(out, depth);
    if (isJoinWord(word))
        return fail(MethodError::Kind::ReservedName, token, {word});
    // A wheel's code alone (NA) is a position left without its number, never a name.
    if (const int wheel = wheelFromCode(word); wheel >= 0 && wheel < wheelsWithNational)
        return fail(MethodError::Kind::WheelWithoutPosition, token, {word});
    const QString name = word.toLower();
    if (!m_name.isEmpty() && m_name != name)
        return fail(MethodError::Kind::SecondName, token, {word, m_name});
    if (m_name.isEmpty() || m_nameColumn == 0) {
        m_name = name;
        m_nameColumn = token.column;
    }
    out->append(MethodExpression::Op::Name);
    ++m_at;
    return true;
}

bool MethodExpressionParser::function(MethodExpression *out, int depth)
{
    const Token &nameToken = current();
    const Function *f = functionNamed(nameToken.text);
    if (!f)
        return fail(MethodError::Kind::UnknownFunction, nameToken, {nameToken.text});
    const QString name = QString::fromLatin1(f->name);
    ++m_at;
    if (!isSymbol("("))
        return fail(MethodError::Kind::ExpectedOpening, current(), {name}, true);
    if (depth >= kMostNesting)
        return fail(MethodError::Kind::TooDeep, current(), {QString::number(kMostNesting)});
    ++m_at;
    int given = 0;
    for (;;) {
        if (!expression(out, depth + 1))
            return false;
        ++given;
        if (isSymbol(")"))
            break;
        if (!isSymbol(","))
            return fail(MethodError::Kind::ExpectedArgument, current(), {name}, true);
        ++m_at;
    }
    if (given != f->arguments)
        return fail(MethodError::Kind::ArgumentCount, nameToken, {name, QString::number(f->arguments)});
    ++m_at;
    out->append(f->op);
    return true;
}

bool MethodExpressionParser::disjunction(MethodCondition *out, int depth)
{
    if (!conjunction(out, depth))
        return false;
    while (current().type == Token::Type::Identifier && current().text.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0) {
        ++m_at;
        if (!conjunction(out, depth))
            return false;
        out->appendJoin(MethodCondition::Op::Or);
    }
    return true;
}

bool MethodExpressionParser::conjunction(MethodCondition *out, int depth)
{
    if (!comparisonOrGroup(out, depth))
        return false;
    while (current().type == Token::Type::Identifier && current().text.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0) {
        ++m_at;
        if (!comparisonOrGroup(out, depth))
            return false;
        out->appendJoin(MethodCondition::Op::And);
    }
    return true;
}

bool MethodExpressionParser::comparisonOrGroup(MethodCondition *out, int depth)
{
    if (!isSymbol("("))
        return comparison(out, depth);
    // "(" opens either a group of comparisons, "(BA1 = 1 o BA1 = 2)", or an expression,
    // "(BA1 + 1) = NA1": try the group first and go back when it is not one. The group is
    // read apart and joined to the condition only once it is one, so that going back
    // never costs a copy of all that was read before it.
    const std::size_t start = m_at;
    if (depth >= kMostNesting)
        return fail(MethodError::Kind::TooDeep, current(), {QString::number(kMostNesting)});
    ++m_at;
    MethodCondition group;
    if (disjunction(&group, depth + 1)) {
        if (!isSymbol(")"))
            fail(MethodError::Kind::ExpectedClosing, current(), {}, true);
    }
    if (!m_failed) {
        ++m_at;
        static const char *const continuing[] = {"=", "<>", "<", ">", "<=", ">=", "+", "-", "*"};
        bool continues = false;
        for (const char *symbol : continuing)
            continues = continues || isSymbol(symbol);
        if (!continues) {
            out->appendSteps(std::move(group));
            return true;
        }
    }
    // Not a group: read it again as a comparison, and keep the error that got further.
    const std::optional<MethodError> groupError = m_error;
    const bool groupFailed = m_failed;
    m_failed = false;
    m_at = start;
    if (comparison(out, depth))
        return true;
    if (groupFailed && groupError->column() > m_error->column())
        m_error = groupError;
    return false;
}

bool MethodExpressionParser::comparison(MethodCondition *out, int depth)
{
    MethodExpression left;
    if (!expression(&left, depth))
        return false;
    static const std::pair<const char *, MethodCondition::Comparison> comparisons[] = {
        {"=", MethodCondition::Comparison::Equal},         {"<>", MethodCondition::Comparison::NotEqual},
        {"<", MethodCondition::Comparison::Less},          {">", MethodCondition::Comparison::Greater},
        {"<=", MethodCondition::Comparison::LessOrEqual}, {">=", MethodCondition::Comparison::GreaterOrEqual}};
    for (const auto &[symbol, kind] : comparisons) {
        if (!isSymbol(symbol))
            continue;
        ++m_at;
        MethodExpression right;
        if (!expression(&right, depth))
            return false;
        out->appendComparison(kind, std::move(left), std::move(right));
        return true;
    }
    return fail(MethodError::Kind::ExpectedComparison, current(), {}, true);
}

} // namespace quintavio::stats
