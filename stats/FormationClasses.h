#pragma once

#include "common/Draw.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace quintavio::stats {

// A set of numbers from 1 to 90, one bit each (number n at bit n - 1).
class NumberSet
{
public:
    NumberSet() = default;
    static NumberSet of(const std::vector<int> &numbers);

    void add(int number) { m_bits[std::size_t((number - 1) / 64)] |= std::uint64_t(1) << ((number - 1) % 64); }
    bool holds(int number) const
    {
        return number >= 1 && number <= highestNumber
               && (m_bits[std::size_t((number - 1) / 64)] >> ((number - 1) % 64) & 1);
    }
    int size() const { return __builtin_popcountll(m_bits[0]) + __builtin_popcountll(m_bits[1]); }
    bool isEmpty() const { return size() == 0; }
    // The numbers held, ascending.
    std::vector<int> numbers() const;
    // "1-2-10", ascending.
    QString text() const;
    // How many of a wheel's five are in the set.
    int countIn(const DrawnFive &five) const
    {
        int n = 0;
        for (std::uint8_t number : five)
            n += holds(number);
        return n;
    }
    NumberSet intersected(const NumberSet &other) const;
    // For sets of one size: whether this one comes first when both are read as ascending
    // lists (the first number they differ by is in this one).
    bool comesBefore(const NumberSet &other) const
    {
        for (std::size_t i = 0; i < m_bits.size(); ++i) {
            if (const std::uint64_t differ = m_bits[i] ^ other.m_bits[i])
                return m_bits[i] & differ & (~differ + 1);
        }
        return false;
    }

    friend bool operator==(const NumberSet &, const NumberSet &) = default;

private:
    std::array<std::uint64_t, 2> m_bits{};
};

// A group of a class: its name within the class and its numbers. A group of a pair family
// also holds its pairs: it comes out for ambo when both numbers of any one pair are among a
// wheel's five. Any other group comes out for sorte k (1 estratto ... 5 cinquina) when at
// least k of its numbers are among the five.
struct FormationGroup
{
    QString name;
    NumberSet numbers;
    std::vector<std::pair<int, int>> pairs; // empty but for a pair family
    // For a pair family: the other number of each number's pair, 0 for none (the pairs of
    // a family share no number).
    std::array<std::uint8_t, highestNumber + 1> partner{};

    bool isPairFamily() const { return !pairs.empty(); }
    // Whether the group can come out for `sorte`: a pair family for ambo only; another
    // group for a sorte from 1 to its size (at most 5).
    bool playsFor(int sorte) const;
    // Whether the group comes out for `sorte` in one wheel's five.
    bool isOutIn(const DrawnFive &five, int sorte) const;
    // The numbers of the group among the five (for a pair family, those of its pairs that
    // came out whole).
    NumberSet outIn(const DrawnFive &five, int sorte) const;
};

// A class of groups and how it is built. Every class of the catalogue but the pair families
// splits (part of) 1-90 into disjoint groups; a pair family is one group.
struct FormationClass
{
    QString name;       // "decine", as the command line names it
    QString italian;    // "Decine", as the window names it
    QString convention; // how its groups are formed, in English
    std::vector<FormationGroup> groups;

    bool isPairFamily() const { return groups.size() == 1 && groups.front().isPairFamily(); }
};

// The catalogue, in the order lists show it: decine, decine-cabalistiche, cadenze, figure,
// controfigure, gemelli, vertibili, diametrali, complementari, simmetrici,
// terzine-simmetriche, cinquine-pentagonali.
const std::vector<FormationClass> &formationClasses();
// The class of a name (case-insensitive; "formazioni" words are the same), nullptr when
// unknown.
const FormationClass *findFormationClass(QStringView name);

// A user's group of numbers (a lunghetta): 2 to 90 distinct numbers from 1 to 90, as
// Combination::parseNumbers reads them. Throws InputError naming the repeated number or
// what parseNumbers refuses.
FormationGroup lunghetta(QStringView text);
// The same from numbers already read.
FormationGroup lunghetta(const std::vector<int> &numbers);

// A sorte read by its name (sorteName of ForecastCheck.h: "estratto" ... "cinquina") or its
// number 1-5 (case-insensitive); -1 when unknown.
int sorteFromName(QStringView word);

} // namespace quintavio::stats
