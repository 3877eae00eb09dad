#include "stats/Combination.h"

#include <QRegularExpression>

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

std::optional<Combination> Combination::parse(QStringView text, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("[-, ]"));
    const QStringList parts = text.toString().split(separators, Qt::SkipEmptyParts);
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("the combination \"%1\" %2").arg(text.toString(), why);
        return std::nullopt;
    };
    if (parts.isEmpty())
        return fail(QStringLiteral("has no numbers"));
    std::vector<int> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 1 || n > highestNumber)
            return fail(QStringLiteral("holds \"%1\", not a number from 1 to 90").arg(part));
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
            return fail(QStringLiteral("repeats the number %1").arg(n));
        numbers.push_back(n);
    }
    if (numbers.size() > std::size_t(numbersPerWheel))
        return fail(QStringLiteral("has %1 numbers; a wheel draws five, so at most five can come out")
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
