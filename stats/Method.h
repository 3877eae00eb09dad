#pragma once

#include "stats/MethodCondition.h"
#include "stats/MethodExpression.h"

#include <QString>

#include <vector>

namespace quintavio::stats {

// A method as its file states it: from every draw that is a case it takes numbers and
// plays them for a sorte on some wheels for a number of colpi.
struct Method
{
    // At most this many numbers are played, as in a forecast.
    static constexpr int kMostNumbers = 10;
    static constexpr int kMostColpi = 90;
    static constexpr int kMostMonthDraw = 31;

    QString name;                          // metodo
    QString numbersText;                   // numeri and condizione as written, for reports
    QString conditionText;
    std::vector<MethodExpression> numbers; // numeri: each gives a number, fuori 90
    int sorte = 1;                         // 1 estratto .. 5 cinquina
    std::vector<int> wheels;               // ruote: the wheels played, each once, in wheel order
    int colpi = 1;
    // The wheels that must be drawn for a draw to be a case: casi, or else the wheels read
    // by numeri and condizione, or else the wheels played. The wheels read must be drawn
    // as well (see caseNeeds()).
    std::vector<int> caseWheels;
    MethodCondition condition;             // condizione; empty: every draw
    int monthDraw = 0;                     // mese: k for the k-th draw of its month, 0 for any
    unsigned wheelsRead = 0;               // bit w: numeri or condizione reads wheel w
    QString variableName;                  // the varying name (lower case), empty when none
    int variableLine = 0;                  // where it first stands
    int variableColumn = 0;

    // Bit w set for every wheel a case needs drawn: the case wheels and those read.
    unsigned caseNeeds() const
    {
        unsigned needs = wheelsRead;
        for (int w : caseWheels)
            needs |= 1u << w;
        return needs;
    }
    bool readsNationalWheel() const
    {
        return ((caseNeeds() >> nationalWheelIndex) & 1u) != 0 || playsWheel(nationalWheelIndex);
    }
    bool playsWheel(int wheel) const
    {
        for (int w : wheels) {
            if (w == wheel)
                return true;
        }
        return false;
    }
};

} // namespace quintavio::stats
