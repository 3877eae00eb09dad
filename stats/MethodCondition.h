#pragma once

#include "stats/MethodExpression.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace quintavio::stats {

// The condition of a method: comparisons of two expressions (=, <>, <, >, <=, >=) joined
// by "e" (and) and "o" (or), "e" binding first, in postfix order. The values compared are
// the expressions' own (a figura 1..9, a cadenza 0..9, a sum fuori 90).
class MethodCondition
{
public:
    enum class Comparison : std::uint8_t { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
    enum class Op : std::uint8_t { Compare, And, Or };
    struct Step
    {
        Op op = Op::Compare;
        Comparison comparison = Comparison::Equal;
        MethodExpression left;
        MethodExpression right;
    };

    void appendComparison(Comparison comparison, MethodExpression left, MethodExpression right);
    void appendJoin(Op op) { m_steps.push_back({op, Comparison::Equal, {}, {}}); }
    // The steps of a condition read apart (a group in parentheses), after these.
    void appendSteps(MethodCondition &&other)
    {
        m_steps.insert(m_steps.end(), std::make_move_iterator(other.m_steps.begin()),
                       std::make_move_iterator(other.m_steps.end()));
    }
    const std::vector<Step> &steps() const { return m_steps; }
    bool empty() const { return m_steps.empty(); }

    bool holds(const Draw &draw, long long name) const;

private:
    std::vector<Step> m_steps;
};

} // namespace quintavio::stats
