#include "stats/LottoSystem.h"

#include "common/InputError.h"
#include "common/Wheels.h"
#include "stats/Combination.h"

#include <QStringList>

#include <algorithm>

namespace quintavio::stats {

QString LottoSystem::blockText(const std::vector<int> &block)
{
    QStringList parts;
    for (int n : block)
        parts << QString::number(n);
    return parts.join(QLatin1Char('-'));
}

void refuseBadSystemNumbers(const std::vector<int> &numbers, int blockSize)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] < 1 || numbers[i] > highestNumber)
            throw InputError(QStringLiteral("the number %1 is not from 1 to 90").arg(numbers[i]));
        if (std::find(numbers.begin(), numbers.begin() + qsizetype(i), numbers[i]) != numbers.begin() + qsizetype(i))
            throw InputError(QStringLiteral("the number %1 is given twice").arg(numbers[i]));
    }
    if (numbers.size() < 3)
        throw InputError(QStringLiteral("%1 numbers given: a system has from 3 to 90").arg(numbers.size()));
    if (blockSize < 2 || blockSize > 10)
        throw InputError(QStringLiteral("blocks of %1: a block holds from 2 to 10 numbers").arg(blockSize));
    if (blockSize > int(numbers.size()))
        throw InputError(QStringLiteral("blocks of %1 from %2 numbers: a block cannot hold more numbers than the system")
                             .arg(blockSize)
                             .arg(numbers.size()));
}

void refuseBadGuarantee(int numberCount, int blockSize, int guarantee, int ifOut)
{
    if (guarantee < 1 || guarantee > blockSize)
        throw InputError(QStringLiteral("a guarantee of %1 in blocks of %2: it must be from 1 to %2")
                             .arg(guarantee)
                             .arg(blockSize));
    if (ifOut < guarantee || ifOut > numbersPerWheel)
        throw InputError(QStringLiteral("--if %1 with a guarantee of %2: the numbers out must be from %2 to 5")
                             .arg(ifOut)
                             .arg(guarantee));
    if (ifOut > numberCount)
        throw InputError(QStringLiteral("--if %1 with %2 numbers: more numbers out than the system holds")
                             .arg(ifOut)
                             .arg(numberCount));
}

LottoSystem integralSystem(std::vector<int> numbers, int blockSize)
{
    refuseBadSystemNumbers(numbers, blockSize);
    std::sort(numbers.begin(), numbers.end());
    const long long count = binomial(int(numbers.size()), blockSize);
    if (count > largestSystem)
        throw InputError(QStringLiteral("the integral development of %1 numbers in blocks of %2 has %3 blocks: at most "
                                        "%4 are developed")
                             .arg(numbers.size())
                             .arg(blockSize)
                             .arg(count)
                             .arg(largestSystem));
    LottoSystem system{numbers, blockSize, {}};
    system.blocks.reserve(std::size_t(count));
    const int n = int(numbers.size());
    std::vector<int> at(static_cast<std::size_t>(blockSize));
    for (int i = 0; i < blockSize; ++i)
        at[std::size_t(i)] = i;
    while (true) {
        std::vector<int> block;
        block.reserve(at.size());
        for (int i : at)
            block.push_back(numbers[std::size_t(i)]);
        system.blocks.push_back(std::move(block));
        int i = blockSize - 1;
        while (i >= 0 && at[std::size_t(i)] == n - blockSize + i)
            --i;
        if (i < 0)
            break;
        ++at[std::size_t(i)];
        for (int j = i + 1; j < blockSize; ++j)
            at[std::size_t(j)] = at[std::size_t(j - 1)] + 1;
    }
    return system;
}

LottoSystem readSystem(const QString &text, std::vector<int> numbers, int blockSize)
{
    const bool numbersGiven = !numbers.empty();
    std::sort(numbers.begin(), numbers.end());
    LottoSystem system{numbers, blockSize, {}};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        std::vector<int> block;
        try {
            block = Combination::parseNumbers(line);
        } catch (const InputError &error) {
            throw InputError(QStringLiteral("line %1: %2").arg(i + 1).arg(error.message()));
        }
        if (int(block.size()) != blockSize)
            throw InputError(QStringLiteral("line %1: \"%2\" holds %3 numbers, not %4")
                                 .arg(i + 1)
                                 .arg(line)
                                 .arg(block.size())
                                 .arg(blockSize));
        std::sort(block.begin(), block.end());
        for (std::size_t j = 0; j < block.size(); ++j) {
            if (j > 0 && block[j] == block[j - 1])
                throw InputError(QStringLiteral("line %1: the number %2 is twice in the block").arg(i + 1).arg(block[j]));
            if (numbersGiven && !std::binary_search(numbers.begin(), numbers.end(), block[j]))
                throw InputError(QStringLiteral("line %1: the number %2 is not one of the system's numbers")
                                     .arg(i + 1)
                                     .arg(block[j]));
        }
        if (!numbersGiven)
            system.numbers.insert(system.numbers.end(), block.begin(), block.end());
        system.blocks.push_back(std::move(block));
        if (qsizetype(system.blocks.size()) > largestSystem)
            throw InputError(QStringLiteral("more than %1 blocks: too large a system").arg(largestSystem));
    }
    if (system.blocks.empty())
        throw InputError(QStringLiteral("no block in the system"));
    if (!numbersGiven) {
        std::sort(system.numbers.begin(), system.numbers.end());
        system.numbers.erase(std::unique(system.numbers.begin(), system.numbers.end()), system.numbers.end());
    }
    refuseBadSystemNumbers(system.numbers, blockSize);
    return system;
}

} // namespace quintavio::stats
