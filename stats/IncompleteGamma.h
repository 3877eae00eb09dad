#pragma once

namespace quintavio::stats {

// The regularized incomplete gamma functions, for a > 0 and x >= 0:
//   P(a, x) = (1 / Gamma(a)) integral from 0 to x of t^(a-1) e^-t dt,   Q(a, x) = 1 - P(a, x).
// The chi-square distribution with k degrees of freedom has P(X >= x) = Q(k/2, x/2).
// Each is computed directly where it is small (the series of P for x < a + 1, the
// continued fraction of Q beyond), so neither loses its precision by a subtraction from 1.
// NaN for a <= 0 or x < 0.
double regularizedGammaP(double a, double x);
double regularizedGammaQ(double a, double x);

// The chance that a chi-square of `degrees` degrees of freedom is at least `chiSquare`.
double chiSquareTail(double chiSquare, int degrees);

} // namespace quintavio::stats
