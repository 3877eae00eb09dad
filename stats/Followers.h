#pragma once

#include "stats/IndexedHistory.h"

#include <vector>

namespace quintavio::stats {

// How often a number followed a spia: in how many of the spia's windows it came out.
struct FollowerCount
{
    int number = 0;
    int count = 0;
};

// The numeri spia of one wheel: for each exit of the spia in the range, the window of the
// wheel's next `within` draws; a number counts once per window it came out in (on Tutte,
// on any of the ten). A window must close inside the range: the exits of the spia among
// the range's last `within` draws of the wheel are left out (their window is not over).
struct Followers
{
    int wheel = 0;
    int spia = 0;
    int within = 1;
    int spiaExits = 0; // the spia's exits in the range
    int windows = 0;   // those whose window closed in the range: the windows counted
    // Every number 1-90, the most frequent first, equal counts in ascending order.
    std::vector<FollowerCount> rows;
};

Followers followersOf(const IndexedHistory &history, int wheel, int spia, int within, DrawRange range);

} // namespace quintavio::stats
