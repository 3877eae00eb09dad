#pragma once

#include "common/InputError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quintavio::stats {

// Dates and wheels as a user types them, on the command line or in the statistics window:
// one reading for both, the forms listed in the README. Each function returns what it read
// or throws TypedInputError, an InputError with a message in English that quotes the text
// and says what is wanted; the command line puts the option in front, the window words
// its own message in Italian around typed().

class TypedInputError : public InputError
{
public:
    TypedInputError(const QString &message, const QString &typed)
        : InputError(message)
        , m_typed(typed)
    {
    }
    // The text refused: the whole field, or the one item of a list.
    const QString &typed() const { return m_typed; }

private:
    QString m_typed;
};

// What a bare year ("2023") stands for: refused where a day is needed, else the first or
// the last day of the year (1 January for the start of a period, 31 December for its end).
enum class BareYear { Refused, FirstDay, LastDay };

// "24/01/2017", "24.01.2017" or "24-01-2017" (day first, the Italian way), "2017-01-24" or
// "2017/01/24"; days and months of one or two digits, one separator throughout, blanks
// around ignored. A date that does not exist is refused.
QDate parseTypedDate(QStringView text, BareYear bareYear = BareYear::Refused);

// One wheel by its code or its Italian name, in any case: "NA", "na", "Napoli"; "RO" is
// Roma as well as "RM", "RN" or "Nazionale" the national wheel, "TT" or "Tutte" the ten.
// Returns the wheel's index as History.h numbers them.
int parseTypedWheel(QStringView text);

// Wheels as typed in one or more fields, each a single wheel or a list separated by
// commas, semicolons or blanks ("NA,RM", "NA RM", "NA; Roma"), each wheel once in the
// order first given. An empty item (a blank field, or nothing between two commas) is
// refused. Empty when no field was given.
std::vector<int> parseTypedWheels(const QStringList &texts);

} // namespace quintavio::stats
