#pragma once

#include <QString>

#include <map>

namespace quintavio::stake_text {

// Euros with at most two decimals ("1", "0.50", "2,5") in cents, from 0.01 to 10,000.
// Throws InputError naming --OPTION and the text.
long long cents(const QString &option, const QString &text);

// The stake of each sorte: one amount for every sorte in `sorti`, or one per sorte as
// "ambo=2,terno=1,quaterna=0.50" (sorti by name or by 1 to 5), every named sorte among
// `sorti` and (with `everySorte`) every one of `sorti` named. Keys are 1 (estratto) to 5
// (cinquina).
std::map<int, long long> sorteStakes(const QString &option, const QString &text, const std::map<int, long long> &sorti,
                                     bool everySorte = true);

// "12.50": cents as euros with a dot and two decimals; a minus sign when below zero.
QString euros(long long cents);

// A sorte typed: estratto, ambo, terno, quaterna, cinquina (any case) or 1 to 5; 0 when
// it is none of them.
int sorteNamed(const QString &text);

} // namespace quintavio::stake_text
