#pragma once

#include "diary/ForecastDiary.h"
#include "stats/DiaryLedger.h"
#include "stats/ForecastCheck.h"
#include "stats/History.h"

#include <vector>

namespace quintavio {

// One sorte of one diary entry, followed through a history of draws.
struct DiarySorteLine
{
    const DiaryEntry *entry = nullptr;
    int sorte = 0;
    stats::SorteStatus status = stats::SorteStatus::Open;
    int colpo = 0;          // won: the colpo of the first win
    int colpiLeft = 0;      // open: the colpi the history does not hold yet
    QDate hitDate;
    QString hitWheels;      // won: the codes of the wheels that hit, blank-separated
    long long gross = 0;    // cents
    long long net = 0;      // cents, after the withholding of the draw's date
    stats::DiaryPlay play;  // as played: the colpi up to the win or the end
};

// Every sorte of every entry (entries in order, sorti ascending), followed through
// `draws`: won at the first colpo that hit it, lost when its colpi ended, open when the
// draws end first. Wins are paid at the prizes of the draw's date. The lines point into
// `entries`.
std::vector<DiarySorteLine> followDiary(const stats::History &draws, const std::vector<DiaryEntry> &entries);

// The wheels the entries play, each once, ascending (those a history must hold).
std::vector<int> diaryWheels(const std::vector<DiaryEntry> &entries);

// The ledger of the lines: what was staked (each sorte on every colpo played until it was
// won or its colpi ended), gross and net won, a fair draw's mean gross win for the same
// plays, and the chance of winning the gross or more by chance alone (a seeded
// simulation of `rounds` rounds).
struct DiaryBalance
{
    long long staked = 0;
    long long gross = 0;
    long long net = 0;
    double fairMean = 0; // cents
    double chance = 1;   // of winning `gross` or more by chance alone
};
inline constexpr int diaryLedgerRounds = 100000;
DiaryBalance diaryBalance(const std::vector<DiarySorteLine> &lines, int rounds = diaryLedgerRounds);

} // namespace quintavio
