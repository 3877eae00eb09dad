#pragma once

#include "stats/Ciclometria.h"
#include "stats/History.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <bitset>
#include <span>
#include <vector>

namespace quintavio::stats {

// The figures of ciclometria. A regular figure of n vertices is n numbers at step 90/n
// round the circle: diametrali (n = 2, step 45), the terzina simmetrica (3, step 30), the
// pentagono (5, 18), the esagono (6, 15), the ennagono (9, 10), the decagono (10, 9).
// There are 90/n of each: the numbers of one figure are those of one remainder of the
// division by the step. A rettangolo is two diametral pairs (990 of them); an ambo a
// distanza d is any two numbers at distance d (90 ambi, 45 for d = 45).
enum class FigureShape { Diametrali, Distanza, TerzinaSimmetrica, Rettangolo, Pentagono, Esagono, Ennagono, Decagono };

struct CircleFigure
{
    FigureShape shape = FigureShape::Diametrali;
    int distance = 0; // the distance of an ambo a distanza (1..45); 0 for the other shapes

    // How many numbers it holds: 2, 2, 3, 4, 5, 6, 9, 10.
    int vertexCount() const;
    // The step of a regular figure (90 / vertices); 0 for a rettangolo or an ambo a distanza.
    int step() const;
    // As typed on the command line: "diametrali", "distanza", "terzina-simmetrica" ...
    QString word() const;
    // As the window and the summaries say it: "terzina simmetrica", "ambo a distanza 7".
    QString title() const;

    // The figure of a word (case-insensitive) and, for "distanza" only, a distance:
    // distance 0 means none was given. Throws InputError naming the value: an unknown
    // figure, "distanza" without a distance or with one outside 1-45, a distance given
    // with another figure.
    static CircleFigure parse(QStringView word, int distance);
    // The regular figures, the fewest vertices first, then the rettangolo: the shapes a
    // draw is searched for when none is named.
    static std::vector<CircleFigure> regularAndRectangle();

    friend bool operator==(const CircleFigure &, const CircleFigure &) = default;
};

// The numbers marked on the circle: bit n for number n (1..90).
using CircleMarks = std::bitset<highestNumber + 1>;

// One figure found among marked numbers, its numbers in circle order: ascending, except
// an ambo at a distance d under 45, written from the number whose step of d clockwise
// reaches the other ("89-2" at distance 3).
struct FoundFigure
{
    CircleFigure figure;
    std::vector<int> numbers;
};

// Every instance of the figure whose numbers are all marked, in the order of their first
// number: a draw with two diametral pairs holds two diametrali and one rettangolo.
std::vector<FoundFigure> findFigures(const CircleFigure &figure, const CircleMarks &marks);
// Whether at least one is there, without listing them.
bool holdsFigure(const CircleFigure &figure, const CircleMarks &marks);

// The numbers of one wheel's draw, or of two wheels' together.
CircleMarks marksOf(const WheelDraw &wheel);
CircleMarks marksOf(const WheelDraw &first, const WheelDraw &second);

// The exact chance that one draw holds at least one instance of the figure: on one wheel
// (`wheels` 1) the share of the C(90, 5) fives that hold one; on two wheels of one draw
// (`wheels` 2), drawn independently, the share of the C(90, 5)^2 couples of fives whose
// numbers together hold one. Kept as a reduced fraction.
struct FigureChance
{
    long long favourable = 0;
    long long total = 1;

    double value() const { return double(favourable) / double(total); }
    // "1 in N": total / favourable; 0 when the figure cannot come out.
    double oneIn() const { return favourable > 0 ? double(total) / double(favourable) : 0; }
};
FigureChance figureChance(const CircleFigure &figure, int wheels);

// How many sets of k of the 90 numbers hold at least one instance of the figure, k = 0..10,
// counted exactly. The sets that hold none are counted by a product of polynomials, one
// factor per part of the circle the figure's instances never cross:
//   regular figure of n vertices, step s:   ((1 + x)^n - x^n)^s      (no remainder full)
//   ambo a distanza d:  the g = gcd(d, 90) cycles of 90/g numbers linked d apart, each
//                       contributing its independent sets  sum_k L/(L-k) C(L-k, k) x^k
//   rettangolo:  (1 + 2x)^45 + 45 x^2 (1 + 2x)^44                    (at most one pair full)
// and the rest of C(90, k) holds one. Two wheels give k = 5..10 numbers: a set U of k
// numbers is the union of C(k, 5) C(5, 10 - k) ordered couples of fives.
long long setsHoldingFigure(const CircleFigure &figure, int k);

// Where one number of a figure found was drawn: the wheel and its position (1..5).
struct DrawnPlace
{
    int wheel = 0;
    int position = 0;
};

// One draw holding the figure on a wheel, or on a couple of wheels (`secondWheel` >= 0).
struct FigureOccurrence
{
    QDate date;
    int year = 0;
    int number = 0;
    int wheel = 0;
    int secondWheel = -1;
    FoundFigure found;
    // For each number of `found`, where it was drawn: one place, or two when both wheels
    // of a couple drew it (the first wheel's first).
    std::vector<std::vector<DrawnPlace>> places;
};

// What a wheel (or a couple) gave over a period, beside a fair draw.
struct FigureSummary
{
    int wheel = 0;
    int secondWheel = -1;
    long long draws = 0;        // draws of the wheel (of both wheels of a couple) in the period
    long long drawsHolding = 0; // draws holding at least one instance
    long long instances = 0;    // instances found, all counted
    FigureChance chance;
    Expectation fair;           // of drawsHolding: binomial over the draws with the exact chance
};

struct FigureSearch
{
    CircleFigure figure;
    std::vector<FigureOccurrence> occurrences; // draw order, then the wheels' order
    std::vector<FigureSummary> summaries;      // one per wheel or couple, in the order asked
};

// The draws of the period holding the figure on each wheel asked (0..9 or
// nationalWheelIndex), the wheel's own five numbers only.
FigureSearch searchFigures(const History &history, const CircleFigure &figure, std::span<const int> wheels,
                           const Period &period);
// The same on the ten numbers of two wheels of one draw (draws with both drawn).
FigureSearch searchFiguresOnPair(const History &history, const CircleFigure &figure, int firstWheel, int secondWheel,
                                 const Period &period);

// Where each number of `numbers` was drawn on `wheel` (and `secondWheel` when >= 0).
std::vector<std::vector<DrawnPlace>> drawnPlaces(const Draw &draw, int wheel, int secondWheel,
                                                 std::span<const int> numbers);

} // namespace quintavio::stats
