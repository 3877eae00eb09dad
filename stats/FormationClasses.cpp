#include "stats/FormationClasses.h"

#include "common/InputError.h"
#include "stats/Combination.h"
#include "stats/ForecastCheck.h"

#include <QStringList>

#include <algorithm>

namespace quintavio::stats {

NumberSet NumberSet::of(const std::vector<int> &numbers)
{
    NumberSet set;
    for (int n : numbers)
        set.add(n);
    return set;
}

std::vector<int> NumberSet::numbers() const
{
    std::vector<int> out;
    for (int n = 1; n <= highestNumber; ++n) {
        if (holds(n))
            out.push_back(n);
    }
    return out;
}

QString NumberSet::text() const
{
    QStringList parts;
    for (int n : numbers())
        parts << QString::number(n);
    return parts.join(QLatin1Char('-'));
}

NumberSet NumberSet::intersected(const NumberSet &other) const
{
    NumberSet set;
    set.m_bits = {m_bits[0] & other.m_bits[0], m_bits[1] & other.m_bits[1]};
    return set;
}

bool FormationGroup::playsFor(int sorte) const
{
    if (isPairFamily())
        return sorte == 2;
    return sorte >= 1 && sorte <= std::min(numbers.size(), numbersPerWheel);
}

bool FormationGroup::isOutIn(const DrawnFive &five, int sorte) const
{
    if (!isPairFamily())
        return numbers.countIn(five) >= sorte;
    for (std::uint8_t n : five) {
        const int other = n <= highestNumber ? partner[n] : 0;
        if (other == 0)
            continue;
        for (std::uint8_t m : five) {
            if (m == other)
                return true;
        }
    }
    return false;
}

NumberSet FormationGroup::outIn(const DrawnFive &five, int sorte) const
{
    NumberSet out;
    if (!isPairFamily()) {
        if (numbers.countIn(five) >= sorte) {
            for (std::uint8_t n : five) {
                if (numbers.holds(n))
                    out.add(n);
            }
        }
        return out;
    }
    for (std::uint8_t n : five) {
        const int other = n <= highestNumber ? partner[n] : 0;
        for (std::uint8_t m : five) {
            if (other != 0 && m == other)
                out.add(n);
        }
    }
    return out;
}

namespace {

FormationGroup groupOf(const QString &name, const std::vector<int> &numbers)
{
    return FormationGroup{name, NumberSet::of(numbers), {}, {}};
}

FormationGroup pairFamily(const QString &name, const std::vector<std::pair<int, int>> &pairs)
{
    FormationGroup g{name, {}, pairs, {}};
    for (const auto &[a, b] : pairs) {
        Q_ASSERT(!g.numbers.holds(a) && !g.numbers.holds(b));
        g.numbers.add(a);
        g.numbers.add(b);
        g.partner[std::size_t(a)] = std::uint8_t(b);
        g.partner[std::size_t(b)] = std::uint8_t(a);
    }
    return g;
}

// Groups of the numbers n with key(n) == k, for k in `keys`, named by `name(k)`.
template<typename Key, typename Name>
std::vector<FormationGroup> groupsByKey(const std::vector<int> &keys, Key &&key, Name &&name)
{
    std::vector<FormationGroup> groups;
    for (int k : keys) {
        std::vector<int> numbers;
        for (int n = 1; n <= highestNumber; ++n) {
            if (key(n) == k)
                numbers.push_back(n);
        }
        groups.push_back(groupOf(name(k), numbers));
    }
    return groups;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

std::vector<FormationClass> buildCatalogue()
{
    std::vector<FormationClass> classes;
    auto number = [](int k) { return QString::number(k); };

    classes.push_back({QStringLiteral("decine"), QStringLiteral("Decine"),
                       QStringLiteral("nine groups of ten: 1-10, 11-20 ... 81-90, named by their range"),
                       groupsByKey(range(0, 8), [](int n) { return (n - 1) / 10; },
                                   [](int k) { return QStringLiteral("%1-%2").arg(10 * k + 1).arg(10 * k + 10); })});
    classes.push_back({QStringLiteral("decine-cabalistiche"), QStringLiteral("Decine cabalistiche"),
                       QStringLiteral("the press's decine, by the tens digit: decina 0 is 1-9 with 90, decina 10 "
                                      "is 10-19 ... decina 80 is 80-89; named 0, 10 ... 80"),
                       groupsByKey(range(0, 8), [](int n) { return n == 90 ? 0 : n / 10; },
                                   [](int k) { return QString::number(10 * k); })});
    classes.push_back({QStringLiteral("cadenze"), QStringLiteral("Cadenze"),
                       QStringLiteral("ten groups by the units digit: cadenza 0 is 10, 20 ... 90 (nine numbers), "
                                      "cadenza 1 is 1, 11 ... 81, and so on"),
                       groupsByKey(range(0, 9), [](int n) { return n % 10; }, number)});
    classes.push_back({QStringLiteral("figure"), QStringLiteral("Figure"),
                       QStringLiteral("nine groups of ten by the digit sum taken again until one digit is left: "
                                      "figura 1 is 1, 10, 19 ... 82; figura 9 is 9, 18 ... 90"),
                       groupsByKey(range(1, 9), [](int n) { return 1 + (n - 1) % 9; }, number)});
    classes.push_back({QStringLiteral("controfigure"), QStringLiteral("Controfigure"),
                       QStringLiteral("ten groups of numbers 11 apart, named by their smallest number: "
                                      "controfigura 1 is 1, 12, 23 ... 89; controfigura 2 is 2, 13 ... 90; "
                                      "controfigura 10 is 10, 21 ... 87; the multiples of 11 (the gemelli) "
                                      "belong to none"),
                       groupsByKey(range(1, 10), [](int n) { return n % 11; }, number)});
    {
        std::vector<int> gemelli;
        for (int d = 1; d <= 8; ++d)
            gemelli.push_back(11 * d);
        classes.push_back({QStringLiteral("gemelli"), QStringLiteral("Gemelli"),
                           QStringLiteral("one group: 11, 22 ... 88"), {groupOf(QStringLiteral("gemelli"), gemelli)}});
    }
    {
        std::vector<std::pair<int, int>> vertibili;
        for (int a = 1; a <= 9; ++a)
            vertibili.push_back({a, 10 * a});
        for (int a = 1; a <= 8; ++a) {
            for (int b = a + 1; b <= 8; ++b)
                vertibili.push_back({10 * a + b, 10 * b + a});
        }
        classes.push_back({QStringLiteral("vertibili"), QStringLiteral("Vertibili"),
                           QStringLiteral("one pair family of 37 pairs, a number and its digits reversed: 12-21 ... "
                                          "78-87, and 1-10, 2-20 ... 9-90"),
                           {pairFamily(QStringLiteral("vertibili"), vertibili)}});
    }
    auto pairs = [](int first, int last, int partnerSum, int offset) {
        std::vector<std::pair<int, int>> p;
        for (int n = first; n <= last; ++n)
            p.push_back({n, offset ? n + offset : partnerSum - n});
        return p;
    };
    classes.push_back({QStringLiteral("diametrali"), QStringLiteral("Diametrali"),
                       QStringLiteral("one pair family of 45 pairs, n and n + 45: 1-46 ... 45-90"),
                       {pairFamily(QStringLiteral("diametrali"), pairs(1, 45, 0, 45))}});
    classes.push_back({QStringLiteral("complementari"), QStringLiteral("Complementari"),
                       QStringLiteral("one pair family of 44 pairs adding up to 90: 1-89 ... 44-46"),
                       {pairFamily(QStringLiteral("complementari"), pairs(1, 44, 90, 0))}});
    classes.push_back({QStringLiteral("simmetrici"), QStringLiteral("Simmetrici"),
                       QStringLiteral("one pair family of 45 pairs adding up to 91: 1-90 ... 45-46"),
                       {pairFamily(QStringLiteral("simmetrici"), pairs(1, 45, 91, 0))}});
    classes.push_back({QStringLiteral("terzine-simmetriche"), QStringLiteral("Terzine simmetriche"),
                       QStringLiteral("thirty groups n, n + 30, n + 60 for n = 1 ... 30, named by n"),
                       groupsByKey(range(1, 30), [](int n) { return 1 + (n - 1) % 30; }, number)});
    classes.push_back({QStringLiteral("cinquine-pentagonali"), QStringLiteral("Cinquine pentagonali"),
                       QStringLiteral("eighteen groups n, n + 18 ... n + 72 for n = 1 ... 18, named by n"),
                       groupsByKey(range(1, 18), [](int n) { return 1 + (n - 1) % 18; }, number)});
    return classes;
}

} // namespace

const std::vector<FormationClass> &formationClasses()
{
    static const std::vector<FormationClass> classes = buildCatalogue();
    return classes;
}

const FormationClass *findFormationClass(QStringView name)
{
    for (const FormationClass &c : formationClasses()) {
        if (name.compare(c.name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

FormationGroup lunghetta(const std::vector<int> &numbers)
{
    NumberSet set;
    for (int n : numbers) {
        if (n < 1 || n > highestNumber)
            throw InputError(QStringLiteral("holds %1, not a number from 1 to 90").arg(n));
        if (set.holds(n))
            throw InputError(QStringLiteral("repeats the number %1").arg(n));
        set.add(n);
    }
    if (set.size() < 2)
        throw InputError(QStringLiteral("has one number; a group has two at least"));
    return FormationGroup{set.text(), set, {}, {}};
}

FormationGroup lunghetta(QStringView text)
{
    std::vector<int> numbers;
    try {
        numbers = Combination::parseNumbers(text);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("the group ") + e.message());
    }
    try {
        return lunghetta(numbers);
    } catch (const InputError &e) {
        throw InputError(QStringLiteral("the group \"%1\" %2").arg(text.toString(), e.message()));
    }
}

int sorteFromName(QStringView word)
{
    for (int s = 1; s <= 5; ++s) {
        if (word.compare(sorteName(s), Qt::CaseInsensitive) == 0 || word == QString::number(s))
            return s;
    }
    return -1;
}

} // namespace quintavio::stats
