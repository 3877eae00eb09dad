#pragma once

#include "stats/Method.h"
#include "stats/MethodError.h"

#include <QByteArray>

namespace quintavio::stats {

// A method file (.qvm): UTF-8 text, one "key: value" per line, "#" starting a comment.
// Keys (case-insensitive): metodo, numeri, sorte, ruote, colpi (required), casi,
// condizione, mese (optional); each at most once. Throws MethodError for the first thing
// wrong.
Method parseMethodFile(const QByteArray &content);

// The largest method text read: a method file, or a text pasted into the window's editor.
// A method is a few lines; reading is linear in the text, and this bound keeps it to
// moments.
constexpr qint64 kLargestMethodText = 1 << 20;

} // namespace quintavio::stats
