#include "stats/SteinerSystems.h"

#include <algorithm>
#include <functional>

namespace quintavio::stats {

std::vector<int> perfectDifferenceSet(int q)
{
    if (q < 2 || q > 9)
        return {};
    const int v = q * q + q + 1;
    std::vector<int> set{0, 1};
    std::vector<bool> used(std::size_t(v), false);
    used[1] = used[std::size_t(v - 1)] = true;
    // Adds elements in ascending order, each one only when its differences with those
    // already taken are all new.
    std::function<bool(int)> extend = [&](int from) {
        if (int(set.size()) == q + 1)
            return true;
        for (int x = from; x < v; ++x) {
            std::vector<int> differences;
            bool fresh = true;
            for (int y : set) {
                for (int d : {(x - y) % v, (y - x + v) % v}) {
                    if (used[std::size_t(d)] || std::find(differences.begin(), differences.end(), d) != differences.end())
                        fresh = false;
                    differences.push_back(d);
                }
            }
            if (!fresh)
                continue;
            for (int d : differences)
                used[std::size_t(d)] = true;
            set.push_back(x);
            if (extend(x + 1))
                return true;
            set.pop_back();
            for (int d : differences)
                used[std::size_t(d)] = false;
        }
        return false;
    };
    return extend(2) ? set : std::vector<int>{};
}

namespace {

LottoSystem fromPoints(const std::vector<int> &numbers, int blockSize, const std::vector<std::vector<int>> &lines)
{
    LottoSystem system{numbers, blockSize, {}};
    for (const std::vector<int> &line : lines) {
        std::vector<int> block;
        for (int point : line)
            block.push_back(numbers[std::size_t(point)]);
        std::sort(block.begin(), block.end());
        system.blocks.push_back(std::move(block));
    }
    std::sort(system.blocks.begin(), system.blocks.end());
    return system;
}

} // namespace

std::optional<LottoSystem> steinerSystem(std::vector<int> numbers, int blockSize)
{
    std::sort(numbers.begin(), numbers.end());
    const int n = int(numbers.size());
    std::vector<std::vector<int>> lines;
    if (n == 25 && blockSize == 5) {
        for (int m = 0; m < 5; ++m) {
            for (int b = 0; b < 5; ++b) {
                std::vector<int> line;
                for (int x = 0; x < 5; ++x)
                    line.push_back(5 * x + (m * x + b) % 5);
                lines.push_back(line);
            }
        }
        for (int c = 0; c < 5; ++c) {
            std::vector<int> line;
            for (int y = 0; y < 5; ++y)
                line.push_back(5 * c + y);
            lines.push_back(line);
        }
        return fromPoints(numbers, blockSize, lines);
    }
    const int q = blockSize - 1;
    if (q < 2 || q > 5 || n != q * q + q + 1)
        return std::nullopt;
    const std::vector<int> base = perfectDifferenceSet(q);
    if (base.empty())
        return std::nullopt;
    for (int shift = 0; shift < n; ++shift) {
        std::vector<int> line;
        for (int d : base)
            line.push_back((d + shift) % n);
        lines.push_back(line);
    }
    return fromPoints(numbers, blockSize, lines);
}

} // namespace quintavio::stats
