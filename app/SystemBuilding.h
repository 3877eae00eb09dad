#pragma once

// The building of a system for the view Sistemi, on a thread of its own: what it reports
// while it runs, and what it gives back.

#include "app/FigureTableModel.h"
#include "stats/CoveringSearch.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace quintavio {

// What the window and the thread building share: the request to stop, and the progress.
struct SystemBuildingJob
{
    std::atomic<bool> cancelled = false;
    std::mutex mutex;
    stats::CoveringProgress progress; // under the mutex
    bool searching = false;           // under the mutex: the reduced search is running
    bool proving = false;             // under the mutex: the system is being proved
    int seconds = 0;
};

struct BuiltSystem
{
    QString summary;
    std::vector<FigureRow> rows;
};

// Builds, proves and describes the system on the thread of the building. Returns nothing
// when it was stopped (job->cancelled).
std::shared_ptr<BuiltSystem> buildSystem(const std::shared_ptr<SystemBuildingJob> &job, std::vector<int> numbers,
                                         int k, int t, int p, bool integral);

} // namespace quintavio
