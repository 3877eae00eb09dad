#pragma once

#include "stats/FormationClasses.h"
#include "stats/IndexedHistory.h"

#include <QDate>

#include <span>
#include <vector>

namespace quintavio::stats {

// A draw in which a group came out for its sorte on a wheel (on Tutte: on any of the ten,
// the draw counted once), and the longest closed run of the wheel's draws without it from
// the history's first draw up to this exit.
struct GroupExit
{
    int draw = 0;
    int longestClosedRun = 0;
};

// The figures of a group for a sorte on a wheel over a period, as `delays` counts them for
// a combination: the wheel's own draws (Tutte: a draw counts once when any of the ten was
// drawn), the delay since the last exit (all the wheel's draws of the period when never
// out), the longest run (the one from the period's start and the one still running
// included, unless only closed runs are asked), the draws it came out in.
struct FormationFigures
{
    int delay = 0;
    int maxDelay = 0;
    int frequency = 0;
    // The wheel's own date of the last exit (Tutte: the latest of the wheels it came out
    // on); invalid when never out.
    QDate lastDate;
    // The numbers of the group out in that exit (Tutte: on any of the wheels it came out
    // on); empty when never out.
    NumberSet lastOut;
    int lastDraw = -1;
};

// Every exit of a group for `sorte` on `wheel` (0..9, nationalWheelIndex or kTutte), by one
// pass over the history.
std::vector<GroupExit> groupExits(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel);

// The figures over `range` from the group's exits on the wheel.
FormationFigures groupFigures(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel,
                              std::span<const GroupExit> exits, DrawRange range,
                              RunCounting counting = RunCounting::AllRuns);

// The same, the exits found by a pass over the history.
FormationFigures groupFigures(const IndexedHistory &history, const FormationGroup &group, int sorte, int wheel,
                              DrawRange range, RunCounting counting = RunCounting::AllRuns);

// The exits of every group of the catalogue, for every sorte it can come out for, on the ten
// wheels, the national one and Tutte, found in one pass over the history; then the figures
// of any group in the state after any draw, or over any period, by a binary search.
class FormationIndex
{
public:
    explicit FormationIndex(const IndexedHistory &history);

    const IndexedHistory &history() const { return m_history; }

    // `classIndex` in formationClasses(), `group` in its groups.
    std::span<const GroupExit> exits(int classIndex, int group, int sorte, int wheel) const;
    FormationFigures figures(int classIndex, int group, int sorte, int wheel, DrawRange range,
                             RunCounting counting = RunCounting::AllRuns) const;

private:
    int slot(int classIndex, int group, int sorte, int wheel) const;

    const IndexedHistory &m_history;
    std::vector<int> m_firstGroupOfClass; // the flat index of each class's first group
    std::vector<std::vector<GroupExit>> m_exits;
};

// What a table of formations asks: classes of the catalogue, the user's groups, the most
// delayed group of K numbers, for one sorte on some wheels over a range of draws.
struct FormationAsk
{
    std::vector<int> classes;               // indexes in formationClasses()
    bool classesNamed = false;              // the classes were chosen, not every one by default
    std::vector<FormationGroup> lunghette;  // the user's groups
    int size = 0;                           // 2-10: the most delayed group of that many numbers
    int sorte = 2;
    std::vector<int> wheels;
    DrawRange range;
    RunCounting runs = RunCounting::AllRuns;
    bool chance = false;                    // p_delay and p_family
    int tieLimit = 1000;                    // most delayed groups listed at most
};

// Throws InputError naming what cannot be asked: a sorte outside 1-5, a class none of whose
// groups can come out for the sorte (a pair family for another sorte than ambo), a user's
// group smaller than the sorte, a size outside 2-10 or with a sorte other than estratto or
// ambo.
void checkFormationAsk(const FormationAsk &ask);

struct FormationRow
{
    int wheel = 0;
    QString className;   // "decine"; "lunghetta" for a user's group; "size-K"
    QString groupName;   // the group's name within its class
    NumberSet numbers;
    int sorte = 2;
    FormationFigures figures;
    // With the chance asked; -1 otherwise. pFamily for a user's group: -1 (no family).
    double pDelay = -1;
    double pFamily = -1;
    // pFamily holds the expected number of groups of K numbers at or above the delay, not a
    // chance (the most delayed group of K).
    bool familyIsExpectedCount = false;
    bool truncatedTies = false;  // more groups tie than were listed
    double meanAmboDelay = -1;   // a user's group: the mean ambo delay of its pairs
};

// The rows asked, the wheels in the order asked and, on each, the classes in catalogue order,
// then the user's groups, then the most delayed groups of K.
std::vector<FormationRow> formationRows(const FormationIndex &index, const FormationAsk &ask);

// The longest delay, the longest maximum delay or the highest frequency first; equal rows
// keep their order.
void sortFormationRows(std::vector<FormationRow> &rows, DelayOrder order);

// The press's "ritardo medio" of a lunghetta: the mean of the ambo delays of its pairs on the
// wheel over the range (each pair as `delays` counts an ambo).
double meanAmboDelay(const IndexedHistory &history, const NumberSet &numbers, int wheel, DrawRange range);

} // namespace quintavio::stats
