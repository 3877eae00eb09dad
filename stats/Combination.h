#pragma once

#include "stats/History.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

namespace quintavio::stats {

// A number, an ambo, a terno ... up to a cinquina: distinct numbers from 1 to 90 kept in
// ascending order. It comes out on a wheel when all its numbers are among the wheel's five.
class Combination
{
public:
    Combination() = default;
    // The numbers must be distinct, from 1 to 90, at most five; they are sorted here.
    static Combination of(std::vector<int> numbers);

    // "25-90" (also "25 90" or "25,90"). Throws InputError saying why on bad input: what
    // parseNumbers refuses, a number repeated, more than five numbers.
    static Combination parse(QStringView text);

    // Numbers as typed: whole numbers from 1 to 90 of digits only, each two apart by a
    // dash, a comma or blanks ("25-90", "25, 90", "25 90"). A sign, a separator with no
    // number on one side ("-5", "+5", "1-", "1--2") or anything else throws InputError
    // saying why, the text quoted first.
    static std::vector<int> parseNumbers(QStringView text);

    // Every combination of `size` numbers (1 to 5) in ascending order: 90 numbers,
    // 4005 ambi, 117480 terni ...
    static std::vector<Combination> all(int size);

    int size() const { return m_size; }
    int at(int i) const { return m_numbers[std::size_t(i)]; }
    // The numbers joined by "-", ascending: "25-90".
    QString text() const;
    // A key unique to the combination (7 bits per number).
    std::uint64_t key() const;

    friend bool operator==(const Combination &, const Combination &) = default;

private:
    std::array<std::uint8_t, numbersPerWheel> m_numbers{};
    int m_size = 0;
};

// How many combinations of k items a set of n holds (0 when k > n).
long long binomial(int n, int k);

} // namespace quintavio::stats
