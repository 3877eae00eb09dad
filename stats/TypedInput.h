#pragma once

#include <QDate>
#include <QStringView>

#include <vector>

namespace quintavio::stats {

// Dates and wheels as a user types them, on the command line or in the statistics window.
// Each function returns what it read or throws InputError with a message that quotes the
// text and says what is wanted; the caller puts the option or the field in front.

// What a bare year ("2023") stands for: refused where a day is needed, else the first or
// the last day of the year (1 January for the start of a period, 31 December for its end).
enum class BareYear { Refused, FirstDay, LastDay };

// "24/01/2017" (day first, the Italian way), "2017-01-24" or "2017/01/24"; days and months
// of one or two digits. A date that does not exist is refused.
QDate parseTypedDate(QStringView text, BareYear bareYear = BareYear::Refused);

// One wheel by its code or its Italian name, in any case: "NA", "na", "Napoli"; "RO" is
// Roma as well as "RM", "RN" or "Nazionale" the national wheel, "TT" or "Tutte" the ten.
// Returns the wheel's index as History.h numbers them.
int parseTypedWheel(QStringView text);

// Wheels as typed in one or more fields, each a single wheel or a comma list ("NA,RM"),
// each wheel once in the order first given. Empty when nothing was typed.
std::vector<int> parseTypedWheels(const QStringList &texts);

} // namespace quintavio::stats
