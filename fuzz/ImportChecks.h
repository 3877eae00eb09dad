#pragma once

#include "FuzzCheck.h"

#include "common/Wheels.h"
#include "draws/DrawFileReader.h"
#include "common/Error.h"

#include <QSet>

#include <cstring>

namespace quintavio::fuzz {

// Reads `content` as an import file. A file read gives draws oldest first, each on a valid
// date with its own year, a number, and on every wheel drawn five distinct numbers from 1 to
// 90; a file refused gives one short message naming the file. Returns whether it was read.
inline bool readImport(const QByteArray &content)
{
    const QString fileName = QStringLiteral("draws.txt");
    DrawHistory history;
    try {
        history = DrawFileReader::readText(content, fileName);
    } catch (const Error &e) {
        const std::size_t length = std::strlen(e.what());
        FUZZ_CHECK(std::strncmp(e.what(), "draws.txt", 9) == 0, "an import error not naming the file");
        // A message is read on a terminal: it quotes a field, never a whole line of any size.
        FUZZ_CHECK(length < 600, "an import error message of unbounded length");
        return false;
    }
    FUZZ_CHECK(!history.draws.isEmpty(), "a file read without draws");
    QDate previous;
    for (const Draw &draw : std::as_const(history.draws)) {
        FUZZ_CHECK(draw.date.isValid() && draw.year == draw.date.year(), "a draw with a bad date");
        FUZZ_CHECK(!previous.isValid() || previous < draw.date, "draws out of date order");
        previous = draw.date;
        FUZZ_CHECK(draw.number >= 1, "a draw without its number");
        FUZZ_CHECK(draw.drawnWheelCount() >= 1, "a draw without a wheel");
        for (int w = 0; w < wheelCount; ++w) {
            if (!draw.drawn(w))
                continue;
            QSet<int> seen;
            for (int n : draw.wheels[std::size_t(w)].numbers) {
                FUZZ_CHECK(n >= 1 && n <= 90, "a number outside 1 to 90");
                seen.insert(n);
            }
            FUZZ_CHECK(seen.size() == numbersPerWheel, "a number twice on one wheel");
        }
    }
    return true;
}

} // namespace quintavio::fuzz
