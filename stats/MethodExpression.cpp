#include "stats/MethodExpression.h"

#include <array>

namespace quintavio::stats {

long long MethodExpression::evaluate(const Draw &draw, long long name) const
{
    // Expressions are a line long: a small fixed stack is plenty, and the parser keeps
    // them within it.
    std::array<long long, 64> stack{};
    std::size_t top = 0;
    for (const Step &step : m_steps) {
        switch (step.op) {
        case Op::Number:
            stack[top++] = step.value;
            break;
        case Op::Position: {
            const WheelDraw &wheel = draw.wheels[std::size_t(step.value / numbersPerWheel)];
            stack[top++] = wheel.numbers[std::size_t(step.value % numbersPerWheel)];
            break;
        }
        case Op::Name:
            stack[top++] = name;
            break;
        case Op::Add:
            --top;
            stack[top - 1] = fuori90(stack[top - 1] + stack[top]);
            break;
        case Op::Subtract:
            --top;
            stack[top - 1] = fuori90(stack[top - 1] - stack[top]);
            break;
        case Op::Multiply:
            --top;
            // Operands are within 1..90 or a whole number of at most nine digits: the
            // product fits.
            stack[top - 1] = fuori90(fuori90(stack[top - 1]) * fuori90(stack[top]));
            break;
        case Op::Diam:
            stack[top - 1] = diametrale(stack[top - 1]);
            break;
        case Op::Dist:
            --top;
            stack[top - 1] = circleDistance(stack[top - 1], stack[top]);
            break;
        case Op::Fig:
            stack[top - 1] = figura(stack[top - 1]);
            break;
        case Op::Cad:
            stack[top - 1] = cadenza(stack[top - 1]);
            break;
        case Op::Rett:
            top -= 2;
            stack[top - 1] = rectangleFourth(stack[top - 1], stack[top], stack[top + 1]);
            break;
        }
    }
    return top > 0 ? stack[top - 1] : 0;
}

} // namespace quintavio::stats
