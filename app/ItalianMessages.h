#pragma once

#include <QString>

#include <vector>

namespace quintavio {

namespace stats {
struct Forecast;
}

// The window's Italian words for what the libraries say in English: the libraries (and the
// command line) speak English, the window speaks Italian, so every message a library gives
// passes through here before the window shows it.

// The system's reason why a file could not be written or read ("No space left on device",
// in whatever language the system speaks), in Italian: "il disco è pieno". A reason not
// known here is given as the system words it, after "errore del sistema".
QString italianFileReason(const QString &systemReason);

// "Il file "<path>" non è stato salvato: <reason in Italian>."
QString notSavedMessage(const QString &path, const QString &systemReason);

// What is wrong with the numbers of a combination or a forecast, in Italian, in the order
// the libraries check it: more than `most` numbers, a number out of 1 to 90, a number
// given twice. Empty when none of these is wrong.
QString italianNumbersProblem(const std::vector<int> &numbers, int most);

// A combination typed in a field (the Scheda's) that the library refused, in Italian: what
// is wrong with it, naming the number or the text, or else how to write one.
QString italianCombinationRefusal(const QString &typed, int most);

// A forecast that the library refused to check (Verifica), in Italian: what is wrong with
// its numbers, its wheels, its start or its colpi.
QString italianForecastRefusal(const stats::Forecast &forecast);

} // namespace quintavio
