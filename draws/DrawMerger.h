#pragma once

#include "draws/DrawHistory.h"
#include "draws/MergeReport.h"

#include <array>
#include <vector>

namespace quintavio {

// What to do with a draw that the archive and the file both hold with other numbers on a
// wheel (or with a wheel dated otherwise).
enum class ConflictPolicy {
    Refuse,        // list the conflicts and change nothing
    PreferFile,    // the file's numbers replace the archive's wherever the file has them
    PreferArchive, // the archive's numbers stay wherever it has them; everything else is added
};

// One draw as the archive holds it: its numbers and dates, which of its ten rows have no
// date, and whether the draw's date is known (an archive made before dates were kept has
// none).
struct HeldDraw
{
    Draw draw;
    std::array<bool, wheelCount> undated{};
    bool dated = false;
};

// One draw of the archive after the merge.
struct MergedDraw
{
    Draw draw;
    int held = -1;              // index of the held draw it was, or -1 for a new one
    const Draw *file = nullptr; // the file's draw it was matched with or taken from
    std::array<bool, wheelCount> undated{}; // rows still without a date
};

// The archive's draws after a merge, in date order, and what the merge did.
struct MergedArchive
{
    bool refused = false; // conflicts under ConflictPolicy::Refuse: `draws` is not to be written
    std::vector<MergedDraw> draws;
    MergeReport report;
};

// Merges the draws of a file into the draws an archive holds, by date, without any
// reading or writing: the caller reads the archive and writes what changed.
// - A file's draw joins the held draw of its date; a file holding some wheels only joins
//   by the wheels' own dates too (a wheel drawn a day apart from its draw), and a held
//   draw without a date (an archive made before dates were kept) by its numbers.
// - A file's draw that joins no held draw is added where its date puts it.
// - On a joined draw the file's wheels complete the archive's; a wheel the file lacks is
//   kept as the archive holds it, never a conflict. Other numbers, or another date, on a
//   wheel both hold is a conflict, settled by the policy.
// - CONCORSO of every draw follows LottoCalendar::drawNumber.
class DrawMerger
{
public:
    static MergedArchive merge(const std::vector<HeldDraw> &held, const DrawHistory &file, ConflictPolicy policy);
};

} // namespace quintavio
