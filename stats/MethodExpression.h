#pragma once

#include "stats/History.h"

#include <cstdint>
#include <vector>

namespace quintavio::stats {

// A number brought into 1..90 "fuori 90": ((n - 1) mod 90) + 1, so 0 is 90, 91 is 1 and
// -5 is 85.
constexpr long long fuori90(long long n)
{
    const long long r = (n - 1) % highestNumber;
    return (r < 0 ? r + highestNumber : r) + 1;
}

// The diametrale: x + 45, fuori 90.
constexpr long long diametrale(long long x)
{
    return fuori90(x + highestNumber / 2);
}

// The distance on the circle of 90 between x and y (each taken fuori 90 first): |x - y|, or
// 90 minus it when over 45; from 0 to 45.
constexpr long long circleDistance(long long x, long long y)
{
    const long long d = fuori90(x) > fuori90(y) ? fuori90(x) - fuori90(y) : fuori90(y) - fuori90(x);
    return d > highestNumber / 2 ? highestNumber - d : d;
}

// The figura: (x - 1) mod 9 + 1, from 1 to 9 (x taken fuori 90 first).
constexpr long long figura(long long x)
{
    return (fuori90(x) - 1) % 9 + 1;
}

// The cadenza: the last digit of x taken fuori 90, 0 for 10, 20 ... 90.
constexpr long long cadenza(long long x)
{
    return fuori90(x) % 10;
}

// The fourth vertex of the rettangolo of which x, y and z (taken fuori 90) are three
// vertices: when two of them are diametrali, the diametrale of the third; 0 when no two
// of them are 45 apart or two are the same number (three numbers that are no part of a
// rettangolo).
constexpr long long rectangleFourth(long long x, long long y, long long z)
{
    x = fuori90(x);
    y = fuori90(y);
    z = fuori90(z);
    if (x == y || y == z || x == z)
        return 0;
    if (circleDistance(x, y) == highestNumber / 2)
        return diametrale(z);
    if (circleDistance(x, z) == highestNumber / 2)
        return diametrale(y);
    if (circleDistance(y, z) == highestNumber / 2)
        return diametrale(x);
    return 0;
}

// An expression of a method in postfix order, read from a draw: the numbers in the wheels'
// positions (BA1 .. VE5, RN1 .. RN5), whole numbers, the method's varying name, + - *
// and the functions diam, dist, fig, cad, rett. Every + - * result is taken fuori 90 (as the
// whole expression is when it gives a number to play); diam is fuori 90 too; dist, fig,
// cad and rett give their own ranges, and a whole number stands as written.
class MethodExpression
{
public:
    enum class Op : std::uint8_t { Number, Position, Name, Add, Subtract, Multiply, Diam, Dist, Fig, Cad, Rett };
    struct Step
    {
        Op op = Op::Number;
        long long value = 0; // Number: the number; Position: wheel * 5 + position - 1
    };

    void append(Op op, long long value = 0) { m_steps.push_back({op, value}); }
    const std::vector<Step> &steps() const { return m_steps; }
    bool empty() const { return m_steps.empty(); }

    // The value on `draw`, with `name` standing for the varying name. The wheels read
    // must have been drawn.
    long long evaluate(const Draw &draw, long long name) const;

private:
    std::vector<Step> m_steps;
};

} // namespace quintavio::stats
