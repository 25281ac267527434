// Branch-and-cut with subtour elimination, by GLPK in a solver thread. Asymmetric
// distances use the assignment formulation (x(i, j) binary, one arc out of and one into
// every facility), symmetric ones the degree-2 formulation over the edges i < j. Subtour
// constraints are added as the search meets solutions that break them: the connected
// components of the support graph, and, when it is connected, its cuts of weight below
// two (minimum cuts by Stoer and Wagner); symmetric searches add the blossoms of the
// support graph's odd components as well. The project's tour (or a quick one) is the
// first incumbent; costs keep every digit; the model is built in memory.
//
// The time limit is a budget: at its end the search stops normally with the best tour
// found and the best proven bound.
#pragma once

#include "bounds/ExactTour.h"

#include <atomic>
#include <chrono>

// When the search must end, by the steady clock (the solver thread has no project clock).
using TDeadline = std::chrono::steady_clock::time_point;

class CSolverThread;

// What the search shows while it runs: written by the solver thread, read by the run.
struct SBranchAndCutProgress {
    std::atomic<double> incumbent{0};
    std::atomic<double> bound{0};
    std::atomic<int32_t> nodes{0};
    std::atomic<int32_t> cuts{0};
};

struct SBranchAndCutResult {
    // GLPK's return code of the search (0 when it ran to its end, 9 at the time limit); -1
    // when the solver failed inside.
    int code = -1;
    SExactOutcome outcome;
};

// The search itself, in the calling (solver) thread; thread tells it when to stop.
SBranchAndCutResult SearchBranchAndCut(const SExactProblem& problem,
                                       const std::vector<int32_t>& incumbent,
                                       TDeadline deadline, const CSolverThread& thread,
                                       SBranchAndCutProgress& progress);

// The command's body inside the run bracket.
SRunResult SolveBranchAndCut(CRovanDoc& project);
