#include "stats/IncompleteGamma.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quintavio::stats {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr int kMaxTerms = 100000;

// log of x^a e^-x, the factor both forms share.
double logFactor(double a, double x)
{
    return a * std::log(x) - x;
}

// P(a, x) by its series, for x < a + 1:
//   x^a e^-x / Gamma(a + 1) x sum over n >= 0 of x^n / ((a + 1) (a + 2) ... (a + n)).
double lowerBySeries(double a, double x)
{
    double term = 1;
    double sum = 1;
    for (int n = 1; n < kMaxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (term < sum * kEpsilon)
            break;
    }
    return std::exp(logFactor(a, x) - std::lgamma(a + 1)) * sum;
}

// Q(a, x) by its continued fraction, for x >= a + 1, evaluated by Lentz's method:
//   x^a e^-x / Gamma(a) x 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - 2 (2 - a) / (x + 5 - a - ...))).
double upperByFraction(double a, double x)
{
    constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
    double b = x + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1) < kEpsilon)
            break;
    }
    return std::exp(logFactor(a, x) - std::lgamma(a)) * h;
}

} // namespace

double regularizedGammaP(double a, double x)
{
    if (!(a > 0) || !(x >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (x == 0)
        return 0;
    if (std::isinf(x))
        return 1;
    return x < a + 1 ? lowerBySeries(a, x) : 1 - upperByFraction(a, x);
}

double regularizedGammaQ(double a, double x)
{
    if (!(a > 0) || !(x >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (x == 0)
        return 1;
    if (std::isinf(x))
        return 0;
    return x < a + 1 ? 1 - lowerBySeries(a, x) : upperByFraction(a, x);
}

double chiSquareTail(double chiSquare, int degrees)
{
    if (degrees < 1)
        return std::numeric_limits<double>::quiet_NaN();
    return regularizedGammaQ(degrees / 2.0, std::max(chiSquare, 0.0) / 2);
}

} // namespace quintavio::stats
