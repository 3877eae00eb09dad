#pragma once

namespace quintavio::stats {

// The chance of a forecast under a fair draw. With k numbers played for a sorte of s, one
// wheel's draw wins it when at least s of the k are among its five: the hypergeometric
// tail P = sum over j >= s of C(k, j) C(90 - k, 5 - j) / C(90, 5).
double sorteWinChance(int numbersPlayed, int sorte);

// The chance of winning it at least once over `wheels` wheels and `colpi` colpi, every
// wheel drawn at every colpo: 1 - (1 - P) ^ (wheels x colpi).
double winChanceWithin(double drawChance, int wheels, int colpi);

// The chance that the first win comes at colpo `colpo` (1, 2 ...):
// (1 - P) ^ (wheels (colpo - 1)) x (1 - (1 - P) ^ wheels). Summed over the colpi up to c
// it gives winChanceWithin(P, wheels, c).
double firstWinAtColpo(double drawChance, int wheels, int colpo);

} // namespace quintavio::stats
