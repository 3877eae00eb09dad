#pragma once

#include "stats/History.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace quintavio::stats {

// The sorti: 1 estratto, 2 ambo, 3 terno, 4 quaterna, 5 cinquina.
QString sorteName(int sorte);

// A forecast: up to ten numbers played on some wheels, followed for `draws` colpi after a
// date.
struct Forecast
{
    std::vector<int> numbers;  // 1 to 10 distinct numbers from 1 to 90
    std::vector<int> wheels;   // 0..9, nationalWheelIndex, kTutte (the ten); repeats are ignored
    QDate after;
    int draws = 0;             // N, the colpi to follow
};

// Throws InputError saying what is wrong with a forecast that cannot be checked: no
// numbers or more than ten, a number out of 1 to 90 or given twice, no wheel or an
// unknown one, no date to start after, no colpo to follow.
void refuseUncheckableForecast(const Forecast &forecast);

// The wheels played: kTutte stands for the ten; each wheel once, in wheel order.
std::vector<int> playedWheels(const std::vector<int> &wheels);

// One wheel that hit a sorte at a colpo, with its own date and the numbers played that are
// among its five (ascending).
struct WheelHit
{
    int wheel = 0;
    QDate date;
    std::vector<int> numbers;
};

// A sorte won at a colpo: every chosen wheel that hit it there.
struct SorteHit
{
    int colpo = 0;
    std::vector<WheelHit> wheels;

    // The earliest date of the wheels that hit (they differ only when a wheel was dated
    // apart from its draw).
    QDate date() const;
    // The numbers played that came out on those wheels, ascending, each once.
    std::vector<int> numbers() const;
    // How many combinations of the sorte came out, summed over the wheels: a wheel with m
    // of the numbers gives C(m, sorte).
    long long combinationsOut(int sorte) const;
};

enum class SorteStatus { Won, Lost, Open };

struct SorteOutcome
{
    int sorte = 0;
    SorteStatus status = SorteStatus::Lost;
    // Won: the first hit, or with `all` every hit within the colpi, earliest first.
    std::vector<SorteHit> hits;
};

struct ForecastOutcome
{
    std::vector<int> wheels; // the wheels played, as playedWheels() gives them
    int checked = 0;         // colpi examined: N, or fewer when the archive ends first
    QDate firstChecked;      // the date of colpo 1 (invalid when no colpo was examined)
    QDate lastChecked;       // the date of the last colpo examined
    std::vector<SorteOutcome> sorti; // estratto up to min(numbers, 5)
};

// Follows the forecast through the draws after its date. Colpo k is the k-th draw dated
// after `after` in which any of the wheels played was drawn; a sorte is won at the first
// colpo where at least that many of the numbers are among one wheel's five, lost when no
// colpo up to N hit it, open when the archive holds fewer than N colpi and none hit it.
ForecastOutcome checkForecast(const History &history, const Forecast &forecast, bool all);

// The colpi a sorte was played for, each with its stake: up to its first win; every colpo
// examined when it was not won, or with `all` (every hit is cashed, so play goes on).
int colpiPlayed(const SorteOutcome &sorte, int checked, bool all);

} // namespace quintavio::stats
