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

} // namespace quintavio::stats
