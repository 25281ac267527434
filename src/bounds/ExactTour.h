// What the exact searches share: the distances copied into a plain matrix (a search in a
// worker thread must not touch the project), the first incumbent, the progress report
// and, at the end, the tour found made the project's tour.
#pragma once

#include "model/RunContext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CRovanDoc;

struct SExactProblem {
    int n = 0;
    // n x n, row = from.
    std::vector<double> cost;
    // The matrix equals its transpose.
    bool symmetric = true;
    double Distance(int from, int to) const {
        return cost[static_cast<size_t>(from) * static_cast<size_t>(n) + static_cast<size_t>(to)];
    }
};

SExactProblem CopyDistances(const CRovanDoc& project);
// The length of the closed tour through the facilities in this order.
double TourCost(const SExactProblem& problem, const std::vector<int32_t>& order);
// The project's complete current tour, else a nearest-neighbour tour from facility 0,
// shortened by segment moves (and 2-exchanges for symmetric distances) until none helps,
// keepGoing says to stop or half the run's time limit has passed.
std::vector<int32_t> FirstIncumbent(const CRovanDoc& project, const SExactProblem& problem,
                                    const std::function<bool()>& keepGoing);

struct SExactOutcome {
    // The best tour found, as facility indices in order.
    std::vector<int32_t> tour;
    // A proven lower bound of every tour's length.
    double lowerBound = 0;
    bool proven = false;
    // Search nodes (or cut rounds) and cuts, for the run's iterations and count.
    int32_t nodes = 0;
    int32_t cuts = 0;
};

// How a search is kept going and shows its progress, called from the searching thread.
struct SSearchControl {
    // False once the search must stop with what it has (its time budget is spent).
    std::function<bool()> keepGoing;
    std::function<void(double incumbent, double bound, int32_t nodes, int32_t cuts)> progress;
};

// A control for a search in the calling thread: the time limit is a budget (the search
// ends normally when it is spent); an abort ends the run; the progress report refreshes a
// few times a second.
SSearchControl MakeBudgetControl(CRovanDoc& project);

// Ends the run with a message (CUserException) when a search needing about bytesNeeded
// would not fit in the memory the system has free (availableBytes; empty: unknown, no check).
void RequireMemory(CRovanDoc& project, const char* method, double bytesNeeded,
                   std::optional<double> availableBytes);

// Makes the tour the project's only tour and returns the run's result: the bound is
// never above the tour's own length.
SRunResult TakeExactOutcome(CRovanDoc& project, const SExactOutcome& outcome);
