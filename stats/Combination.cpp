#include "stats/Combination.h"

#include "common/InputError.h"

#include <algorithm>

namespace quintavio::stats {

Combination Combination::of(std::vector<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    Combination c;
    c.m_size = int(std::min<std::size_t>(numbers.size(), numbersPerWheel));
    for (int i = 0; i < c.m_size; ++i)
        c.m_numbers[std::size_t(i)] = std::uint8_t(numbers[std::size_t(i)]);
    return c;
}

std::vector<int> Combination::parseNumbers(QStringView text)
{
    auto refusal = [&](const QString &why) {
        return InputError(QStringLiteral("\"%1\" %2").arg(text.toString(), why));
    };
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    std::vector<int> numbers;
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && blank(text[i]))
        ++i;
    if (i == end)
        throw refusal(QStringLiteral("has no numbers"));
    for (;;) {
        // A number: digits only.
        const qsizetype start = i;
        while (i < end && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        if (i == start) {
            if (text[i] == u'-' || text[i] == u',')
                throw refusal(QStringLiteral("has a separator with no number before it"));
            throw refusal(QStringLiteral("holds \"%1\" where a number from 1 to 90 is wanted").arg(text.mid(i, 1)));
        }
        const QStringView digits = text.mid(start, i - start);
        const int n = digits.size() <= 9 ? digits.toInt() : 0;
        if (n < 1 || n > highestNumber) {
            if (digits == text.trimmed())
                throw refusal(QStringLiteral("is not a number from 1 to 90"));
            throw refusal(QStringLiteral("holds \"%1\", not a number from 1 to 90").arg(digits));
        }
        numbers.push_back(n);
        // Then the end, or one separator: a dash or a comma, or blanks alone.
        const qsizetype afterNumber = i;
        while (i < end && blank(text[i]))
            ++i;
        if (i == end)
            return numbers;
        if (text[i] == u'-' || text[i] == u',') {
            ++i;
            while (i < end && blank(text[i]))
                ++i;
            if (i == end)
                throw refusal(QStringLiteral("ends with a separator, with no number after it"));
            if (text[i] == u'-' || text[i] == u',')
                throw refusal(QStringLiteral("has two separators with no number between them"));
        } else if (i == afterNumber) {
            throw refusal(QStringLiteral("holds \"%1\" where a number from 1 to 90 is wanted").arg(text.mid(i, 1)));
        }
    }
}

Combination Combination::parse(QStringView text)
{
    auto refusal = [&](const QString &why) {
        return InputError(QStringLiteral("the combination \"%1\" %2").arg(text.toString(), why));
    };
    std::vector<int> read;
    try {
        read = parseNumbers(text);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("the combination ") + e.message());
    }
    std::vector<int> numbers;
    for (int n : read) {
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
            throw refusal(QStringLiteral("repeats the number %1").arg(n));
        numbers.push_back(n);
    }
    if (numbers.size() > std::size_t(numbersPerWheel))
        throw refusal(QStringLiteral("has %1 numbers; a wheel draws five, so at most five can come out")
                          .arg(numbers.size()));
    return of(std::move(numbers));
}

std::vector<Combination> Combination::all(int size)
{
    std::vector<Combination> result;
    if (size < 1 || size > numbersPerWheel)
        return result;
    result.reserve(std::size_t(binomial(highestNumber, size)));
    std::vector<int> numbers(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        numbers[std::size_t(i)] = i + 1;
    for (;;) {
        result.push_back(of(numbers));
        // The next combination in lexicographic order.
        int i = size - 1;
        while (i >= 0 && numbers[std::size_t(i)] == highestNumber - (size - 1 - i))
            --i;
        if (i < 0)
            return result;
        ++numbers[std::size_t(i)];
        for (int j = i + 1; j < size; ++j)
            numbers[std::size_t(j)] = numbers[std::size_t(j - 1)] + 1;
    }
}

QString Combination::text() const
{
    QString s;
    for (int i = 0; i < m_size; ++i) {
        if (i > 0)
            s += QLatin1Char('-');
        s += QString::number(m_numbers[std::size_t(i)]);
    }
    return s;
}

std::uint64_t Combination::key() const
{
    std::uint64_t k = 0;
    for (int i = 0; i < m_size; ++i)
        k = (k << 7) | m_numbers[std::size_t(i)];
    return k;
}

long long binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    long long r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

} // namespace quintavio::stats
