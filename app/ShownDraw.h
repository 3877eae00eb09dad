#pragma once

namespace quintavio {

// The draw the main window's table shows, as the windows that follow it hear of it: its
// year and number (ANNO, CONCORSO of Bari's row), and how many corrections the archive
// has taken since it opened, so that a follower knows when what it read is out of date.
struct ShownDraw
{
    int year = 0;
    int number = 0;
    int corrections = 0;

    friend bool operator==(const ShownDraw &, const ShownDraw &) = default;
};

} // namespace quintavio
