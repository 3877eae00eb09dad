#pragma once

#include "stats/Method.h"
#include "stats/MethodError.h"

#include <QByteArray>

#include <optional>

namespace quintavio::stats {

// A method file (.qvm): UTF-8 text, one "key: value" per line, "#" starting a comment.
// Keys (case-insensitive): metodo, numeri, sorte, ruote, colpi (required), casi,
// condizione, mese (optional); each at most once.
struct MethodFile
{
    std::optional<Method> method; // empty on an error
    MethodError error;            // the first thing wrong, when there is no method

    static MethodFile parse(const QByteArray &content);
};

} // namespace quintavio::stats
