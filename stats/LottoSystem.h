#pragma once

#include <QString>

#include <vector>

namespace quintavio::stats {

// A system ("sistema"): the numbers a student plays, 3 to 90 of them, developed into
// blocks of K (2 to 10, the numbers of one bet), each block one bet on a wheel.
struct LottoSystem
{
    std::vector<int> numbers;             // ascending, distinct, 1 to 90
    int blockSize = 0;                    // K
    std::vector<std::vector<int>> blocks; // each K numbers of `numbers`, ascending

    // "3-17-25-60-88": a block's numbers joined with dashes.
    static QString blockText(const std::vector<int> &block);
};

// The most blocks a system may hold here: an integral development or a file beyond it is
// refused (it would be a bet of more than a million tickets).
constexpr long long largestSystem = 1000000;

// Throws InputError naming the value: fewer than 3 or more than 90 numbers, a number out
// of 1 to 90 or given twice, K outside 2 to 10 or above the count of numbers.
void refuseBadSystemNumbers(const std::vector<int> &numbers, int blockSize);

// Throws InputError for a guarantee that makes no sense: T below 1 or above K, P below T or
// above 5 (a wheel draws five), P above the count of numbers.
void refuseBadGuarantee(int numberCount, int blockSize, int guarantee, int ifOut);

// Every block of K of the numbers, in lexicographic order. Throws InputError when there
// would be more than largestSystem blocks.
LottoSystem integralSystem(std::vector<int> numbers, int blockSize);

// A system read from text, one block per line: K numbers of the system in any of the
// usual forms ("1-2-3", "1, 2, 3", "1 2 3"); blank lines and lines starting with # are
// skipped. With `numbers` empty the system's numbers are those the blocks hold. Throws
// InputError naming the line: a block of another size, a number outside the system, a
// number repeated in a block.
LottoSystem readSystem(const QString &text, std::vector<int> numbers, int blockSize);

} // namespace quintavio::stats
