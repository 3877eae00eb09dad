#pragma once

#include "stats/Combination.h"
#include "stats/IndexedHistory.h"
#include "tools/Command.h"

#include <QString>

#include <vector>

namespace quintavio {

class CommandLine;

// What the statistics commands read alike from their arguments, and how they name the
// state they show.
namespace statsAsked {

// The combinations given as arguments, each once in the order given; all 90 numbers, or
// all 4005 ambi with --ambi, when none is given. Throws InputError on a bad combination
// or on --ambi beside combinations.
std::vector<stats::Combination> combinations(const CommandLine &line, const Command::Option &ambi = Command::ambiOption());

// The wheels of `wheel` (--wheel); the ten city wheels when none is given.
std::vector<int> wheelsOrTheTen(const CommandLine &line, const Command::Option &wheel);

// --top N, or -1 (every row) when it is not given. Throws InputError unless N is positive.
int topRows(const CommandLine &line, const Command::Option &top = Command::topRowsOption());

// The history indexed for the combinations asked: the ambi are indexed only when some
// combination has two numbers or more.
stats::IndexedHistory indexed(stats::History history, const std::vector<stats::Combination> &combinations);

// "BA Bari: 1871-01-07 to 2016-02-11, 10902 draws of the wheel": the wheel's first and
// last draws in the range and how many (Tutte: "... draws of the ten wheels, each counted
// once"); "BA Bari: no draws of the wheel in the period" when it has none there.
QString wheelHeading(const stats::IndexedHistory &history, int wheel, stats::DrawRange range);

// The state named by its last draw: "after the draw of 2016-02-11 (2016 n. 18)", or
// "before the first draw" when the range is empty.
QString stateName(const stats::IndexedHistory &history, stats::DrawRange range);

// A date as ISO text, or `none` when invalid.
QString dateText(const QDate &date, const QString &none = QString());

} // namespace statsAsked

} // namespace quintavio
