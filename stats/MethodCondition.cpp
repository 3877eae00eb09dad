#include "stats/MethodCondition.h"

#include <array>

namespace quintavio::stats {

void MethodCondition::appendComparison(Comparison comparison, MethodExpression left, MethodExpression right)
{
    m_steps.push_back({Op::Compare, comparison, std::move(left), std::move(right)});
}

bool MethodCondition::holds(const Draw &draw, long long name) const
{
    // The parser keeps the nesting within this stack.
    std::array<bool, 64> stack{};
    std::size_t top = 0;
    for (const Step &step : m_steps) {
        switch (step.op) {
        case Op::Compare: {
            const long long a = step.left.evaluate(draw, name);
            const long long b = step.right.evaluate(draw, name);
            bool result = false;
            switch (step.comparison) {
            case Comparison::Equal: result = a == b; break;
            case Comparison::NotEqual: result = a != b; break;
            case Comparison::Less: result = a < b; break;
            case Comparison::Greater: result = a > b; break;
            case Comparison::LessOrEqual: result = a <= b; break;
            case Comparison::GreaterOrEqual: result = a >= b; break;
            }
            stack[top++] = result;
            break;
        }
        case Op::And:
            --top;
            stack[top - 1] = stack[top - 1] && stack[top];
            break;
        case Op::Or:
            --top;
            stack[top - 1] = stack[top - 1] || stack[top];
            break;
        }
    }
    return top == 0 || stack[top - 1];
}

} // namespace quintavio::stats
