#pragma once

namespace quintavio::stats {

// The mean run of a combination of `sorte` numbers (1..5) in a fair draw, on `wheels`
// wheels drawn together (1, or 10 on Tutte: wheelsTogether): the draws in a row without
// it follow the geometric distribution, whose mean is Q / (1 - Q), Q = q_s ^ wheels the
// chance that a draw misses it. 17 for a number on one wheel, 399.5 for an ambo.
double fairMeanRun(int sorte, int wheels);

} // namespace quintavio::stats
