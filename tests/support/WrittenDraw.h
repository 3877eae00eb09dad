#pragma once

// Test support: draws written by hand, one a line, as the statistics' tests and their
// archives spell them: "DATE WHEEL n n n n n | WHEEL n n n n n ...". A wheel written
// "TO@DATE" is dated apart from its draw; wheels not written were not drawn.

#include "common/Wheels.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace quintavio::test {

struct WrittenWheel
{
    int wheel = -1; // 0..9 the ten wheels in their order, 10 the national wheel
    QDate date;
    std::array<int, numbersPerWheel> numbers{};
};

struct WrittenDraw
{
    QDate date;
    std::vector<WrittenWheel> wheels;
};

// The draw of one line; a wheel code other than the eleven's (BA .. VE, RN, in any
// letter case) or a wheel without five numbers is a fault of the test and asserts.
WrittenDraw parseWrittenDraw(const QString &line);

} // namespace quintavio::test
