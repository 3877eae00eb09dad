#pragma once

#include "stats/Uniformity.h"

#include <QString>

namespace quintavio {

// How the command line writes the chance of a fair draw beside its figures.
namespace chance_text {

// "1 in 2,398,000": the inverse of a chance, rounded to what it can tell (one decimal under
// 100, whole numbers with thousands separated up to a billion, then "1 in 4.2e+12"); "never"
// for a chance of 0.
QString oneIn(double chance);

// A chance in CSV: six significant digits ("4.17195e-07" for small ones), ten from 0.9 up.
QString csvChance(double chance);
// An expected count and a z-score in CSV: two decimals.
QString csvFixed(double value);

// "chi-square 93.12 (Pearson's x 89/85, 89 degrees of freedom), p-value 0.3581" for a
// wheel's heading.
QString uniformityText(const stats::Uniformity &uniformity);

} // namespace chance_text

} // namespace quintavio
