#include "stats/CircleFigures.h"

#include "common/InputError.h"
#include "stats/Combination.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace quintavio::stats {

namespace {

struct ShapeName
{
    FigureShape shape;
    const char *word;
    const char *title;
    int vertices;
};

constexpr ShapeName kShapes[] = {
    {FigureShape::Diametrali, "diametrali", "diametrali", 2},
    {FigureShape::Distanza, "distanza", "ambo a distanza", 2},
    {FigureShape::TerzinaSimmetrica, "terzina-simmetrica", "terzina simmetrica", 3},
    {FigureShape::Rettangolo, "rettangolo", "rettangolo", 4},
    {FigureShape::Pentagono, "pentagono", "pentagono", 5},
    {FigureShape::Esagono, "esagono", "esagono", 6},
    {FigureShape::Ennagono, "ennagono", "ennagono", 9},
    {FigureShape::Decagono, "decagono", "decagono", 10},
};

const ShapeName &nameOf(FigureShape shape)
{
    for (const ShapeName &name : kShapes) {
        if (name.shape == shape)
            return name;
    }
    return kShapes[0];
}

// Polynomials in x cut above x^10: the sets of up to ten numbers, the most two wheels draw.
constexpr int kMostNumbers = 2 * numbersPerWheel;
using Polynomial = std::array<long long, kMostNumbers + 1>;

Polynomial times(const Polynomial &a, const Polynomial &b)
{
    Polynomial product{};
    for (int i = 0; i <= kMostNumbers; ++i) {
        for (int j = 0; i + j <= kMostNumbers; ++j)
            product[std::size_t(i + j)] += a[std::size_t(i)] * b[std::size_t(j)];
    }
    return product;
}

Polynomial power(const Polynomial &base, int exponent)
{
    Polynomial result{};
    result[0] = 1;
    for (int i = 0; i < exponent; ++i)
        result = times(result, base);
    return result;
}

// The sets of k numbers (by x^k) holding no instance of the figure.
Polynomial setsAvoiding(const CircleFigure &figure)
{
    Polynomial onePart{};
    switch (figure.shape) {
    case FigureShape::Rettangolo: {
        // Each diametral pair is empty or has one of its two numbers, except at most one
        // pair which is full.
        Polynomial pair{};
        pair[0] = 1;
        pair[1] = 2;
        const Polynomial none = power(pair, kWidestDistance);
        const Polynomial others = power(pair, kWidestDistance - 1);
        Polynomial result = none;
        for (int k = 2; k <= kMostNumbers; ++k)
            result[std::size_t(k)] += kWidestDistance * others[std::size_t(k - 2)];
        return result;
    }
    case FigureShape::Distanza: {
        const int cycles = std::gcd(figure.distance, highestNumber);
        const int length = highestNumber / cycles;
        // The independent sets of a cycle of `length` numbers (a single link for length 2).
        for (int k = 0; k <= kMostNumbers && 2 * k <= length; ++k)
            onePart[std::size_t(k)] = k == 0 ? 1 : length * binomial(length - k, k) / (length - k);
        return power(onePart, cycles);
    }
    default: {
        const int n = figure.vertexCount();
        for (int k = 0; k < n && k <= kMostNumbers; ++k)
            onePart[std::size_t(k)] = binomial(n, k);
        return power(onePart, figure.step());
    }
    }
}

void addFound(std::vector<FoundFigure> &found, const CircleFigure &figure, std::vector<int> numbers)
{
    found.push_back({figure, std::move(numbers)});
}

} // namespace

int CircleFigure::vertexCount() const
{
    return nameOf(shape).vertices;
}

int CircleFigure::step() const
{
    if (shape == FigureShape::Rettangolo || shape == FigureShape::Distanza)
        return 0;
    return highestNumber / vertexCount();
}

QString CircleFigure::word() const
{
    return QString::fromLatin1(nameOf(shape).word);
}

QString CircleFigure::title() const
{
    const QString title = QString::fromLatin1(nameOf(shape).title);
    return shape == FigureShape::Distanza ? QStringLiteral("%1 %2").arg(title).arg(distance) : title;
}

CircleFigure CircleFigure::parse(QStringView word, int distance)
{
    for (const ShapeName &name : kShapes) {
        if (word.compare(QLatin1String(name.word), Qt::CaseInsensitive) != 0)
            continue;
        if (name.shape == FigureShape::Distanza) {
            if (distance == 0)
                throw InputError(QStringLiteral("the figure \"distanza\" needs a distance from 1 to 45"));
            if (distance < 1 || distance > kWidestDistance)
                throw InputError(QStringLiteral("the distance %1 is not from 1 to 45").arg(distance));
            return {name.shape, distance};
        }
        if (distance != 0)
            throw InputError(QStringLiteral("a distance (%1) goes only with the figure \"distanza\", not \"%2\"")
                                 .arg(distance)
                                 .arg(word.toString()));
        return {name.shape, 0};
    }
    QStringList words;
    for (const ShapeName &name : kShapes)
        words << QString::fromLatin1(name.word);
    throw InputError(QStringLiteral("\"%1\" is not a figure (%2)").arg(word.toString(), words.join(QStringLiteral(", "))));
}

std::vector<CircleFigure> CircleFigure::regularAndRectangle()
{
    return {{FigureShape::Diametrali, 0}, {FigureShape::TerzinaSimmetrica, 0}, {FigureShape::Pentagono, 0},
            {FigureShape::Esagono, 0},    {FigureShape::Ennagono, 0},          {FigureShape::Decagono, 0},
            {FigureShape::Rettangolo, 0}};
}

std::vector<FoundFigure> findFigures(const CircleFigure &figure, const CircleMarks &marks)
{
    std::vector<FoundFigure> found;
    if (int(marks.count()) < figure.vertexCount())
        return found;
    switch (figure.shape) {
    case FigureShape::Distanza:
        for (int a = 1; a <= highestNumber; ++a) {
            const int b = circleStep(a, figure.distance);
            if (marks[std::size_t(a)] && marks[std::size_t(b)] && (figure.distance < kWidestDistance || a < b))
                addFound(found, figure, {a, b});
        }
        return found;
    case FigureShape::Rettangolo:
        for (int a = 1; a <= kWidestDistance; ++a) {
            if (!marks[std::size_t(a)] || !marks[std::size_t(a + kWidestDistance)])
                continue;
            for (int b = a + 1; b <= kWidestDistance; ++b) {
                if (marks[std::size_t(b)] && marks[std::size_t(b + kWidestDistance)])
                    addFound(found, figure, {a, b, a + kWidestDistance, b + kWidestDistance});
            }
        }
        return found;
    default: {
        const int step = figure.step();
        for (int first = 1; first <= step; ++first) {
            bool full = true;
            for (int n = first; n <= highestNumber && full; n += step)
                full = marks[std::size_t(n)];
            if (!full)
                continue;
            std::vector<int> numbers;
            for (int n = first; n <= highestNumber; n += step)
                numbers.push_back(n);
            addFound(found, figure, std::move(numbers));
        }
        return found;
    }
    }
}

bool holdsFigure(const CircleFigure &figure, const CircleMarks &marks)
{
    if (int(marks.count()) < figure.vertexCount())
        return false;
    // Only the marked numbers are looked at: at most ten, found by the bitset's scan.
    switch (figure.shape) {
    case FigureShape::Distanza:
        for (std::size_t a = marks._Find_first(); a < marks.size(); a = marks._Find_next(a)) {
            if (marks[std::size_t(circleStep(int(a), figure.distance))])
                return true;
        }
        return false;
    case FigureShape::Rettangolo: {
        int pairs = 0;
        for (std::size_t a = marks._Find_first(); a <= std::size_t(kWidestDistance); a = marks._Find_next(a))
            pairs += marks[a + kWidestDistance];
        return pairs >= 2;
    }
    default: {
        // A remainder of the step is full only if its smallest number, in the first arc of
        // the step, is marked.
        const std::size_t step = std::size_t(figure.step());
        for (std::size_t first = marks._Find_first(); first <= step; first = marks._Find_next(first)) {
            bool full = true;
            for (std::size_t n = first + step; n <= std::size_t(highestNumber) && full; n += step)
                full = marks[n];
            if (full)
                return true;
        }
        return false;
    }
    }
}

CircleMarks marksOf(const WheelDraw &wheel)
{
    CircleMarks marks;
    for (std::uint8_t n : wheel.numbers)
        marks.set(n);
    marks.reset(0);
    return marks;
}

CircleMarks marksOf(const WheelDraw &first, const WheelDraw &second)
{
    return marksOf(first) | marksOf(second);
}

long long setsHoldingFigure(const CircleFigure &figure, int k)
{
    if (k < 0 || k > kMostNumbers)
        return 0;
    return binomial(highestNumber, k) - setsAvoiding(figure)[std::size_t(k)];
}

FigureChance figureChance(const CircleFigure &figure, int wheels)
{
    FigureChance chance;
    const long long fives = binomial(highestNumber, numbersPerWheel);
    if (wheels == 2) {
        chance.total = fives * fives;
        for (int k = numbersPerWheel; k <= kMostNumbers; ++k)
            chance.favourable += setsHoldingFigure(figure, k) * binomial(k, numbersPerWheel)
                                 * binomial(numbersPerWheel, kMostNumbers - k);
    } else {
        chance.total = fives;
        chance.favourable = setsHoldingFigure(figure, numbersPerWheel);
    }
    const long long common = std::gcd(chance.favourable, chance.total);
    if (common > 1) {
        chance.favourable /= common;
        chance.total /= common;
    }
    return chance;
}

std::vector<std::vector<DrawnPlace>> drawnPlaces(const Draw &draw, int wheel, int secondWheel,
                                                 std::span<const int> numbers)
{
    std::vector<std::vector<DrawnPlace>> places;
    places.reserve(numbers.size());
    for (int n : numbers) {
        std::vector<DrawnPlace> where;
        for (int w : {wheel, secondWheel}) {
            if (w < 0)
                continue;
            const DrawnFive &five = draw.wheels[std::size_t(w)].numbers;
            for (int p = 0; p < numbersPerWheel; ++p) {
                if (five[std::size_t(p)] == n)
                    where.push_back({w, p + 1});
            }
        }
        places.push_back(std::move(where));
    }
    return places;
}

namespace {

void searchOne(FigureSearch &search, FigureSummary &summary, const Draw &draw, const CircleMarks &marks)
{
    ++summary.draws;
    if (!holdsFigure(search.figure, marks))
        return;
    std::vector<FoundFigure> found = findFigures(search.figure, marks);
    ++summary.drawsHolding;
    summary.instances += (long long)found.size();
    for (FoundFigure &figure : found) {
        FigureOccurrence occurrence;
        occurrence.date = draw.dateOf(summary.wheel);
        occurrence.year = draw.year;
        occurrence.number = draw.number;
        occurrence.wheel = summary.wheel;
        occurrence.secondWheel = summary.secondWheel;
        occurrence.places = drawnPlaces(draw, summary.wheel, summary.secondWheel, figure.numbers);
        occurrence.found = std::move(figure);
        search.occurrences.push_back(std::move(occurrence));
    }
}

void finishSummaries(FigureSearch &search, int wheels)
{
    const FigureChance chance = figureChance(search.figure, wheels);
    for (FigureSummary &summary : search.summaries) {
        summary.chance = chance;
        const double p = chance.value();
        summary.fair = {double(summary.draws) * p, std::sqrt(double(summary.draws) * p * (1 - p))};
    }
}

} // namespace

FigureSearch searchFigures(const History &history, const CircleFigure &figure, std::span<const int> wheels,
                           const Period &period)
{
    FigureSearch search;
    search.figure = figure;
    for (int wheel : wheels) {
        FigureSummary summary;
        summary.wheel = wheel;
        search.summaries.push_back(summary);
    }
    for (const Draw &draw : history) {
        if (!period.holds(draw.date))
            continue;
        for (FigureSummary &summary : search.summaries) {
            const WheelDraw &own = draw.wheels[std::size_t(summary.wheel)];
            if (own.drawn)
                searchOne(search, summary, draw, marksOf(own));
        }
    }
    finishSummaries(search, 1);
    return search;
}

FigureSearch searchFiguresOnPair(const History &history, const CircleFigure &figure, int firstWheel, int secondWheel,
                                 const Period &period)
{
    FigureSearch search;
    search.figure = figure;
    search.summaries.emplace_back();
    search.summaries.front().wheel = firstWheel;
    search.summaries.front().secondWheel = secondWheel;
    FigureSummary &summary = search.summaries.front();
    for (const Draw &draw : history) {
        if (!period.holds(draw.date) || !draw.drawn(firstWheel) || !draw.drawn(secondWheel))
            continue;
        searchOne(search, summary, draw, marksOf(draw.wheels[std::size_t(firstWheel)], draw.wheels[std::size_t(secondWheel)]));
    }
    finishSummaries(search, 2);
    return search;
}

} // namespace quintavio::stats
